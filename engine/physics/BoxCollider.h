#pragma once

#include "engine/physics/Collider.h"

namespace sf {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1};  // full edge lengths in local space

  ColliderShape Shape() const override {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = center;
    shape.size = size;
    return shape;
  }
};

}  // namespace sf
