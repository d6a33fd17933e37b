#pragma once

#include <glm/glm.hpp>

namespace sf {

// A half-line in world space; direction has length 1.
struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sf
