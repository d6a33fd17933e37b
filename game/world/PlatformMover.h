#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickfall {

// One platform of the endless row: slides towards +z at the row's speed, only in shoot mode and
// only once the row has let it (move).
class PlatformMover : public sf::Component {
 public:
  // Where dead monsters, stickmen and ragdolls are attached (to its transform) so they slide
  // away with the ground.
  sf::Ref<sf::SceneObject> parentPoint;
  bool move = false;

  // Adds newPos to the local position (relative, so a recycled platform keeps its overshoot).
  void ChangePosition(const glm::vec3& newPos);

  void OnUpdate() override;

 private:
  float _deltaZ = 0;
};

}  // namespace stickfall
