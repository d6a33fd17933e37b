#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace sf {

// The six planes of what a view-projection matrix shows (the clip space of GL, -w..w on every
// axis), each as a normal pointing inside and a distance: a point p is inside the plane when
// dot(normal, p) + distance >= 0. Planes are not normalised; the box test below does not need it.
struct Frustum {
  std::array<glm::vec4, 6> planes{};

  static Frustum FromViewProjection(const glm::mat4& m) {
    // The rows of the matrix: clip.x = dot(row0, p) and so on; -w <= x <= w is two planes.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return {{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2}};
  }

  // False only when the box lies wholly outside one plane. A box near a corner of the view but
  // outside it may still count as inside (the usual conservative test): it is drawn, never lost.
  bool Intersects(const Bounds& box) const {
    for (const glm::vec4& plane : planes) {
      const glm::vec3 normal(plane);
      const float reach = glm::dot(glm::abs(normal), box.extents);
      if (glm::dot(normal, box.center) + plane.w + reach < 0.0f) return false;
    }
    return true;
  }
};

}  // namespace sf
