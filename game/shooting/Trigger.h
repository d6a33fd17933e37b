#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"

namespace sf {
class Collider;
class SceneObject;
}  // namespace sf

namespace stickfall {

// A detection sphere checked every physics step: it reports the first object on its target layers
// that it overlaps (the first three with `rocket`), in the order the overlap returns them, not by
// distance. Trigger volumes count: the large monsters' holders are trigger capsules.
//
// A catch volume (a boss waiting for its runners) sets an accept filter: each check then reports
// the first overlap the filter accepts, skipping the others. Without it, an object the owner
// always ignores (a neighbouring boss's runner standing in the sphere) would be reported every
// step and hide every other object there for good.
//
// A fast mover checks more places than its own: CheckAt tests the sphere at a point of its path
// (see Projectile::Sweep), with the same rules as the check at its place.
class Trigger : public sf::Component {
 public:
  using Accept = std::function<bool(sf::SceneObject&)>;

  bool rocket = false;
  sf::LayerMask targetLayer;
  float radius = 0.5f;
  sf::Event<sf::SceneObject&> onTrigger;

  void Check();
  // The check with the sphere at `place`; returns how many objects it reported.
  int CheckAt(const glm::vec3& place);
  // The filter runs only while `owner` lives; an empty filter restores the projectiles' rule.
  void SetAcceptFilter(const sf::Object* owner, Accept accept);
  bool hasAcceptFilter() const { return static_cast<bool>(_accept); }

  void OnCreate() override;
  void OnPhysicsStep() override { Check(); }

 private:
  std::vector<sf::Collider*> _overlaps;  // reused: a check allocates nothing once warm
  sf::RefBase _acceptOwner;
  Accept _accept;
};

}  // namespace stickfall
