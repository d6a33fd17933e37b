#include "engine/render/SkinnedMeshRenderer.h"

namespace sf {

void SkinnedMeshRenderer::SkinMatrices(std::vector<glm::mat4>& out) const {
  out.clear();
  if (sharedMesh == nullptr) return;
  const glm::mat4& own = transform().localToWorldMatrix();
  for (size_t i = 0; i < sharedMesh->bindPoses.size(); ++i) {
    const SceneObject* bone = i < bones.size() ? bones[i].Get() : nullptr;
    const glm::mat4& pose = sharedMesh->bindPoses[i];
    // Without its bone the part stays where it was bound, relative to the renderer.
    out.push_back(bone != nullptr ? bone->transform().localToWorldMatrix() * pose : own);
  }
}

}  // namespace sf
