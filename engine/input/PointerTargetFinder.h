#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/CameraRay.h"

namespace sf {

class SceneObject;

struct PointerHit {
  SceneObject* object = nullptr;
  glm::vec3 point{0};
  float distance = 0;
};

// Finds the 3D object that a pointer ray meets first, among objects on the given layers (bit n:
// layer n). The physics world provides one; tests use a fake.
class PointerTargetFinder {
 public:
  virtual ~PointerTargetFinder() = default;
  virtual bool FindTarget(const Ray& ray, uint32_t layerMask, PointerHit& hit) = 0;
};

}  // namespace sf
