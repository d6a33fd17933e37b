#include "game/shooting/Trigger.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace stickfall {

namespace {
constexpr int kRocketReports = 3;
}

void Trigger::OnCreate() {
  _overlaps.reserve(64);
}

void Trigger::SetAcceptFilter(const sf::Object* owner, Accept accept) {
  _acceptOwner = sf::RefBase(owner);
  _accept = std::move(accept);
}

void Trigger::Check() {
  CheckAt(transform().position());
}

int Trigger::CheckAt(const glm::vec3& place) {
  sf::PhysicsWorld* world = engine().FindSystem<sf::PhysicsWorld>();
  if (world == nullptr) return 0;
  const int found = world->OverlapSphere(place, radius, _overlaps, targetLayer);
  const int wanted = rocket ? kRocketReports : 1;
  if (_accept) {
    // An owner gone accepts nothing: the filter would call into a destroyed object.
    if (_acceptOwner.GetObject() == nullptr) return 0;
    int reported = 0;
    for (int i = 0; i < found && reported < wanted; ++i) {
      sf::SceneObject& object = _overlaps[i]->gameObject();
      if (!_accept(object)) continue;
      ++reported;
      onTrigger.Invoke(object);
    }
    return reported;
  }
  const int reports = std::min(found, wanted);
  // Every report of one check goes out, even once the first has switched this object off: a
  // rocket strikes all three.
  for (int i = 0; i < reports; ++i) {
    onTrigger.Invoke(_overlaps[i]->gameObject());
  }
  return reports;
}

}  // namespace stickfall
