#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshShape.h"

namespace sf {

// Which mesh an object shows; its MeshRenderer draws it. The mesh is shared (an asset, a mesh
// made once in code, or one of MeshLibrary's) and must outlive the filter.
class MeshFilter : public Component {
 public:
  const Mesh* sharedMesh = nullptr;

  // The built-in shape content gave ("mesh"); Kind::None when code set sharedMesh itself.
  const MeshShape& shape() const { return _shape; }
  // Shows the library's mesh of `shape` (none for Kind::None). The shape it already has changes
  // nothing, so content that repeats it (or gives none) keeps a mesh code set.
  void SetShape(const MeshShape& shape) {
    if (shape == _shape) return;
    _shape = shape;
    sharedMesh = shape.kind == MeshShape::Kind::None ? nullptr : &MeshLibrary::Get(shape);
  }
  // The mesh's box in the object's own space; empty without a mesh. What a component that fits
  // an object to a size measures.
  Bounds bounds() const { return sharedMesh != nullptr ? sharedMesh->bounds() : Bounds{}; }

 private:
  MeshShape _shape;
};

}  // namespace sf
