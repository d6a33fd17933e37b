#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace sf {

// Which mesh an object shows; its MeshRenderer draws it. The mesh is shared (an asset or a
// mesh made once in code) and must outlive the filter.
class MeshFilter : public Component {
 public:
  const Mesh* sharedMesh = nullptr;
};

}  // namespace sf
