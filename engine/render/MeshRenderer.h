#pragma once

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace sf {

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
 public:
  // nullptr without a filter or a mesh.
  const Mesh* mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter != nullptr ? filter->sharedMesh : nullptr;
  }
  Bounds localBounds() const override {
    const Mesh* shown = mesh();
    return shown != nullptr ? shown->bounds() : Bounds{};
  }
};

}  // namespace sf
