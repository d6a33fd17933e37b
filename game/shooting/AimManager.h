#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickfall {

// The aim marker on the interface: dragged while the player aims, gliding onto a stickman of the
// current monster otherwise; every frame a ray from the camera through it finds hitPoint, the
// world point the weapons fire at and the avatar turns to.
class AimManager : public sf::Component {
 public:
  static inline sf::Ref<AimManager> scr;

  glm::vec3 hitPoint{0};  // the last point the aim ray hit

  void OnCreate() override { scr = this; }
};

}  // namespace stickfall
