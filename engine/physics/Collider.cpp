/*
 * Puts a collider into its physics world when enabled and takes it out when disabled or destroyed.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace sf {

// Copies (object templates) start outside any world.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center) {}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(*this)) world->AddCollider(*this);
}
void Collider::OnDisable() {
  // Removal goes through the stored world, not a new lookup; false marks disabling, true
  // destruction.
  if (_world != nullptr) _world->RemoveCollider(*this, false);
}
void Collider::OnDestroy() {
  if (_world != nullptr) _world->RemoveCollider(*this, true);
}

}  // namespace sf
