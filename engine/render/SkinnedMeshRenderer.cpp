/*
 * Binds a mesh to bone objects and yields one matrix per bind pose. SetShape drops recorded poses,
 * BindToBones records new ones, and SkinMatrices combines them with the bones' current placements.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace sf {

void SkinnedMeshRenderer::SetShape(const MeshShape& shape) {
  if (shape == _shape) return;
  _shape = shape;
  sharedMesh = shape.kind == MeshShape::Kind::None ? nullptr : &MeshLibrary::Get(shape);
  // Recorded poses belong to the previous mesh; once cleared, bindPose falls back to the new
  // mesh's own.
  _bindPoses.clear();
}

void SkinnedMeshRenderer::BindToBones() {
  _bindPoses.clear();
  if (sharedMesh == nullptr) return;
  const glm::mat4& own = transform().localToWorldMatrix();
  _bindPoses.reserve(sharedMesh->bindPoses.size());
  for (size_t i = 0; i < sharedMesh->bindPoses.size(); ++i) {
    const SceneObject* bone = i < bones.size() ? bones[i].Get() : nullptr;
    // With the renderer at x = 1 and an unrotated, unscaled bone at x = 3, the pose shifts by -2;
    // moving the bone to 5 then draws the part at 3.
    _bindPoses.push_back(bone != nullptr
                             ? glm::inverse(bone->transform().localToWorldMatrix()) * own
                             : sharedMesh->bindPoses[i]);
  }
}

void SkinnedMeshRenderer::OnCreate() {
  if (_shape.kind != MeshShape::Kind::None) BindToBones();
}

void SkinnedMeshRenderer::SkinMatrices(std::vector<glm::mat4>& out) const {
  out.clear();
  if (sharedMesh == nullptr) return;
  const glm::mat4& own = transform().localToWorldMatrix();
  for (size_t i = 0; i < sharedMesh->bindPoses.size(); ++i) {
    const SceneObject* bone = i < bones.size() ? bones[i].Get() : nullptr;
    const glm::mat4& pose = bindPose(i);
    // Without its bone the part stays where it was bound, relative to the renderer.
    out.push_back(bone != nullptr ? bone->transform().localToWorldMatrix() * pose : own);
  }
}

}  // namespace sf
