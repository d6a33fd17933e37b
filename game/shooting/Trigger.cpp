#include "game/shooting/Trigger.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace stickfall {

namespace {
constexpr int kRocketReports = 3;
}

void Trigger::OnCreate() { _overlaps.reserve(16); }

void Trigger::Check() {
  sf::PhysicsWorld* world = engine().FindSystem<sf::PhysicsWorld>();
  if (world == nullptr) return;
  const int found = world->OverlapSphere(transform().position(), radius, _overlaps, targetLayer);
  const int reports = rocket ? std::min(found, kRocketReports) : std::min(found, 1);
  // Every report of one check goes out, even once the first has switched this object off: a
  // rocket strikes all three.
  for (int i = 0; i < reports; ++i) {
    onTrigger.Invoke(_overlaps[i]->gameObject());
  }
}

}  // namespace stickfall
