#pragma once

#include "engine/physics/Collider.h"

namespace sf {

// Scaled by the largest of its object's three scale factors, so it stays a sphere.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  ColliderShape Shape() const override {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = center;
    shape.radius = radius;
    return shape;
  }
};

}  // namespace sf
