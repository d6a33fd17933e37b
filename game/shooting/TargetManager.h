#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Transform;
}

namespace stickfall {

// A follower that stands on the avatar and turns with the drag: each frame it moves to the
// avatar's position, gathers pitch and yaw from the pointer's movement and eases towards them. It
// is a mount for whatever should look where the player drags; nothing in the code reads it.
class TargetManager : public sf::Component {
 public:
  static inline sf::Ref<TargetManager> scr;

  float slipFactor = 1;  // degrees per unit of pointer delta
  float rot_deltaX = 0;  // gathered pitch, degrees
  float rot_deltaY = 0;  // gathered yaw, degrees

  void OnCreate() override;
  void OnUpdate() override;

 private:
  sf::Transform* tr = nullptr;
};

}  // namespace stickfall
