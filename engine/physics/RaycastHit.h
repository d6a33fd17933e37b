#pragma once

#include <glm/glm.hpp>

namespace sf {

class Collider;
class SceneObject;

// The first thing a ray met.
struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  SceneObject* gameObject = nullptr;
};

}  // namespace sf
