#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// Lets water read the scene's depth: its camera also renders the depth and the depth-and-normals
// textures.
class WaterCamera : public sf::Component {
 public:
  void OnCreate() override;
};

}  // namespace stickfall
