#pragma once

#include "engine/physics/Collider.h"

namespace sf {

// A cylinder with half-sphere caps along one local axis. `height` is the whole length, caps
// included; a height below twice the radius makes a sphere. Its radius scales with the larger of
// the two cross-axis scale factors, its height with the axis's own.
class CapsuleCollider : public Collider {
 public:
  enum Direction { X = 0, Y = 1, Z = 2 };
  float radius = 0.5f;
  float height = 2.0f;
  int direction = Y;

  ColliderShape Shape() const override {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = center;
    shape.radius = radius;
    shape.height = height;
    shape.direction = direction;
    return shape;
  }
};

}  // namespace sf
