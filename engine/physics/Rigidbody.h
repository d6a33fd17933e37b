#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sf {

class PhysicsWorld;

enum class ForceMode {
  Force,           // continuous over the coming physics step, scaled by 1 / mass
  Acceleration,    // continuous over the coming step, mass ignored
  Impulse,         // an instant change of momentum, scaled by 1 / mass
  VelocityChange,  // an instant change of velocity, mass ignored
};

// A body the simulation moves. Its shape is made of the colliders on its own object (colliders
// on child objects stay apart and merely follow their transforms). A dynamic body moves its
// transform after every step; a kinematic one follows its transform and pushes dynamic ones.
// Field edits (mass, gravity, kinematic switch, drag) are applied before the next step.
class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  Rigidbody& operator=(const Rigidbody&) = delete;

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `centre` with strength × (1 − distance / radius), where the
  // distance is from the centre to the body's position. A body farther than `radius` gets
  // nothing; a radius of 0 or less reaches everywhere at full strength. upwardsModifier moves the
  // point the push seems to come from down by that much (a negative value moves it up), so the
  // body is also lifted (or pressed down). The push passes through the body's position: it turns
  // nothing.
  void AddExplosionForce(float strength, const glm::vec3& centre, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  // What was asked since the last step, applied by the world before it steps.
  glm::vec3 _force{0};
  glm::vec3 _impulse{0};
  PhysicsWorld* _world = nullptr;
  int _slot = -1;
};

}  // namespace sf
