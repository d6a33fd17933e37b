#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace sf {

// Draws a skinned mesh whose vertices follow bone objects (a stickman's limbs, a ragdoll).
// bones[i] is the object behind the mesh's bone i.
class SkinnedMeshRenderer : public Renderer {
 public:
  const Mesh* sharedMesh = nullptr;
  std::vector<Ref<SceneObject>> bones;

  // The world matrix of each bone times its bind pose: where the front end puts a vertex of
  // bone i. A missing or destroyed bone, or one the mesh has no pose for, follows this
  // renderer's own object instead, so a broken rig still draws in place.
  void SkinMatrices(std::vector<glm::mat4>& out) const;

  // The mesh's box at rest. A ragdoll's limbs move away from it; the front end does not cull
  // by it.
  Bounds localBounds() const override { return sharedMesh ? sharedMesh->bounds() : Bounds{}; }

  void VisitRefs(RefVisitor& visitor) override {
    Renderer::VisitRefs(visitor);
    for (Ref<SceneObject>& bone : bones) visitor.Visit(bone);
  }
};

}  // namespace sf
