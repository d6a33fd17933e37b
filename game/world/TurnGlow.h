#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// Spins its object about z at turnSpeed degrees per second, from 0 degrees whatever its z angle
// was; the x and y angles stay.
class TurnGlow : public sf::Component {
 public:
  float turnSpeed = 0;

  void OnCreate() override { tr = &transform(); }
  void OnUpdate() override;

 private:
  sf::Transform* tr = nullptr;
  float deltaZ = 0;
};

}  // namespace stickfall
