/*
 * Gathers pushes on a body and hands its other requests to the physics world it belongs to. Forces
 * and impulses add up in two fields until the world's next step, while velocity and sleep calls go
 * straight to the world. With no world, reads give zero or false and velocity changes are dropped,
 * but pushes still add up.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace sf {

// Pending pushes, world pointer and slot keep their defaults, so a copy starts unregistered.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic) {}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(*this)) world->AddBody(*this);
}
void Rigidbody::OnDisable() {
  if (_world != nullptr) _world->RemoveBody(*this);
}
void Rigidbody::OnDestroy() {
  if (_world != nullptr) _world->RemoveBody(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  // Multiplying by mass cancels the later division by it: an acceleration of 10 on mass 2 is
  // stored as 20.
  const float scale = (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
                          ? mass
                          : 1.0f;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    _force += force * scale;
  } else {
    _impulse += force * scale;
  }
}

void Rigidbody::AddExplosionForce(float strength, const glm::vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  const glm::vec3 position = transform().position();
  const float distance = glm::length(position - centre);
  if (radius > 0 && distance > radius) return;
  // At distance 4 of radius 10 the push keeps 0.6 of its strength; lowering the source changes
  // only the direction.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  const glm::vec3 source = centre - Math::kUp * upwardsModifier;
  glm::vec3 direction = Math::Normalized(position - source);
  // A body exactly at the source has no direction away from it, so it goes up.
  if (direction == glm::vec3(0)) direction = Math::kUp;
  AddForce(direction * (strength * falloff), mode);
}

glm::vec3 Rigidbody::velocity() const {
  return _world != nullptr ? _world->BodyVelocity(*this, false) : glm::vec3(0);
}
void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (_world != nullptr) _world->SetBodyVelocity(*this, velocity);
}
glm::vec3 Rigidbody::angularVelocity() const {
  return _world != nullptr ? _world->BodyVelocity(*this, true) : glm::vec3(0);
}
bool Rigidbody::IsSleeping() const { return _world != nullptr && _world->BodySleeping(*this); }
void Rigidbody::WakeUp() {
  if (_world != nullptr) _world->WakeBody(*this);
}

}  // namespace sf
