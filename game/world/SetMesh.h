#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// A tool: gives its object's mesh filter the mesh of its skinned mesh renderer.
class SetMesh : public sf::Component {
 public:
  void Test();
};

}  // namespace stickfall
