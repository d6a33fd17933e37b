#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/LayerMask.h"

namespace sf {
class Collider;
class SceneObject;
}  // namespace sf

namespace stickfall {

// A detection sphere checked every physics step: it reports the first object on its target layers
// that it overlaps (the first three with `rocket`), in the order the overlap returns them, not by
// distance. Trigger volumes count: the large monsters' holders are trigger capsules.
class Trigger : public sf::Component {
 public:
  bool rocket = false;
  sf::LayerMask targetLayer;
  float radius = 0.5f;
  sf::Event<sf::SceneObject&> onTrigger;

  void Check();

  void OnCreate() override;
  void OnPhysicsStep() override { Check(); }

 private:
  std::vector<sf::Collider*> _overlaps;  // reused: a check allocates nothing once warm
};

}  // namespace stickfall
