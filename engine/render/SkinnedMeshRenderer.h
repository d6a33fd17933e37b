#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshShape.h"
#include "engine/render/Renderer.h"

namespace sf {

// Draws a skinned mesh whose vertices follow bone objects (a stickman's limbs, a ragdoll).
// bones[i] is the object behind the mesh's bone i.
//
// A mesh content describes ("mesh", as on a MeshFilter) is bound to the bones where they stand
// when the object is created: a rig whose bones sit at other places than the mesh's own joints
// (a ragdoll's bones at the middle of its limbs) still shows the figure exactly as built while
// the bones keep those placements, and follows them once they move.
class SkinnedMeshRenderer : public Renderer {
 public:
  const Mesh* sharedMesh = nullptr;
  std::vector<Ref<SceneObject>> bones;

  // The built-in shape content gave; Kind::None when code set sharedMesh itself.
  const MeshShape& shape() const { return _shape; }
  // Shows the library's mesh of `shape` (none for Kind::None), bound by the mesh's own bind
  // poses until the next BindToBones. The shape it already has changes nothing.
  void SetShape(const MeshShape& shape);
  // From now on each bone's bind pose is the one that puts the mesh where it is drawn now: the
  // inverse of the bone's world matrix times this renderer's. A missing bone keeps the mesh's.
  void BindToBones();
  // The bind pose of bone i: the one BindToBones recorded, else the mesh's.
  const glm::mat4& bindPose(size_t i) const {
    return i < _bindPoses.size() ? _bindPoses[i] : sharedMesh->bindPoses[i];
  }

  // The world matrix of each bone times its bind pose: where the front end puts a vertex of
  // bone i. A missing or destroyed bone, or one the mesh has no pose for, follows this
  // renderer's own object instead, so a broken rig still draws in place.
  void SkinMatrices(std::vector<glm::mat4>& out) const;

  // Binds a content-described mesh to the bones as they stand in the fresh copy.
  void OnCreate() override;

  // The mesh's box at rest. A ragdoll's limbs move away from it, so the front end culls a figure
  // by the boxes of its parts placed by its bones instead.
  Bounds localBounds() const override { return sharedMesh ? sharedMesh->bounds() : Bounds{}; }

  void VisitRefs(RefVisitor& visitor) override {
    Renderer::VisitRefs(visitor);
    for (Ref<SceneObject>& bone : bones) visitor.Visit(bone);
  }

 private:
  MeshShape _shape;
  std::vector<glm::mat4> _bindPoses;  // empty: the mesh's own
};

}  // namespace sf
