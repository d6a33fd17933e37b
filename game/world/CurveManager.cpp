/*
 * Evaluates a quadratic Bezier curve by repeated linear interpolation.
 */
#include "game/world/CurveManager.h"

#include <algorithm>

namespace stickfall {

glm::vec3 CurveManager::CurveUnclamped(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                       float t) {
  // On one axis with a = 0, b = 10, c = 0 and t = 0.5, p1 and p2 are both 5, so the curve peaks
  // half way to b.
  const glm::vec3 p1 = a + (b - a) * t;
  const glm::vec3 p2 = b + (c - b) * t;
  return p1 + (p2 - p1) * t;
}

glm::vec3 CurveManager::Curve(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              float t) {
  return CurveUnclamped(a, b, c, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace stickfall
