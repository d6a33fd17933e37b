#pragma once

#include <glm/glm.hpp>

namespace sf {

// An axis-aligned box by its centre and half-size.
struct Bounds {
  glm::vec3 center{0};
  glm::vec3 extents{0};

  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  glm::vec3 size() const { return extents * 2.0f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  bool Contains(const glm::vec3& point) const {
    return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
  }
  void Encapsulate(const glm::vec3& point) {
    *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
  }
  void Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
  }
  // The box that holds this one after the transform (a box in world space around a local box).
  Bounds Transformed(const glm::mat4& matrix) const {
    const glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1));
    const glm::mat3 m(matrix);
    const glm::vec3 e = glm::abs(m[0]) * extents.x + glm::abs(m[1]) * extents.y +
                        glm::abs(m[2]) * extents.z;
    return {c, e};
  }
  bool operator==(const Bounds&) const = default;
};

}  // namespace sf
