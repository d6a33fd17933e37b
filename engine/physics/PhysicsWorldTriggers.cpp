// Trigger contacts: after each step, the pairs of overlapping colliders in which one is a trigger
// and one listens, sorted and compared with the last step's; new pairs are told in
// DeliverPhysicsEvents, never inside a Bullet callback.
#include <algorithm>

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace sf {

void PhysicsWorld::Impl::FindPairs() {
  pairs.clear();
  attachedMembers.ForEach([&](int slot) {
    Member& probe = *members[static_cast<size_t>(slot)];
    if (!probe.listens) return;
    btVector3 boxMin, boxMax;
    probe.shape->getAabb(WorldOf(probe), boxMin, boxMax);
    const uint32_t mask = Layers::CollisionMask(probe.layer);
    ForEachCandidate(boxMin, boxMax, mask, [&](Member* other) {
      if (other == &probe || (!probe.trigger && !other->trigger)) return;
      if (!Layers::Collides(other->layer, probe.layer)) return;
      if (!MembersOverlap(probe, *other)) return;
      const int otherSlot = other->collider->_slot;
      if (probe.id < other->id) {
        pairs.push_back({probe.id, other->id, slot, otherSlot});
      } else {
        pairs.push_back({other->id, probe.id, otherSlot, slot});
      }
    });
  });
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

Collider* PhysicsWorld::Impl::Resolve(int slot, uint64_t id) const {
  if (slot < 0 || slot >= static_cast<int>(members.size())) return nullptr;
  const Member& member = *members[slot];
  return member.id == id && member.unit >= 0 ? member.collider : nullptr;
}

void PhysicsWorld::Impl::Notify(Collider& receiver, Collider& other) {
  SceneObject& object = receiver.gameObject();
  const size_t count = object.components().size();
  for (size_t i = 0; i < count && i < object.components().size(); ++i) {
    Component* component = object.components()[i].get();
    if (component->isActiveAndEnabled()) component->OnTriggerEnter(other);
  }
}

void PhysicsWorld::Impl::Deliver() {
  // Walk both sorted lists: a pair in this step's list and not the last one just started.
  size_t old = 0;
  for (const Pair& pair : pairs) {
    while (old < previousPairs.size() && previousPairs[old] < pair) ++old;
    if (old < previousPairs.size() && previousPairs[old] == pair) continue;
    Collider* lo = Resolve(pair.loSlot, pair.lo);
    Collider* hi = Resolve(pair.hiSlot, pair.hi);
    if (lo == nullptr || hi == nullptr) continue;
    // The trigger's object hears first.
    if (!lo->isTrigger && hi->isTrigger) std::swap(lo, hi);
    const Ref<Collider> loRef(lo), hiRef(hi);
    Notify(*lo, *hi);
    if (loRef && hiRef && hi->isActiveAndEnabled()) Notify(*hi, *lo);
  }
  std::swap(pairs, previousPairs);
  pairs.clear();
}

}  // namespace sf
