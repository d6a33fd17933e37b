#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sf {

class PhysicsWorld;

// The solid a collider describes, in its object's local space before scaling.
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 center{0};
  glm::vec3 size{1};    // box: full edge lengths
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule: end to end, caps included
  int direction = 1;    // capsule: its axis, 0 x, 1 y, 2 z
  bool operator==(const ColliderShape&) const = default;
};

// The base of the box, sphere and capsule colliders. A collider takes part in queries, trigger
// contacts and the simulation while it is enabled and its object is active; it follows its
// object's world position, rotation and scale. Edits of its fields, its object's layer or
// isTrigger are picked up at the next query of a later frame or physics step; moves at once.
class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  Collider& operator=(const Collider&) = delete;

  // A trigger volume reports contacts and is found by queries, but nothing bounces off it.
  bool isTrigger = false;
  glm::vec3 center{0};

  virtual ColliderShape Shape() const = 0;
  // The world this collider is in, or nullptr when it is in none.
  PhysicsWorld* world() const { return _world; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* _world = nullptr;
  int _slot = -1;
};

}  // namespace sf
