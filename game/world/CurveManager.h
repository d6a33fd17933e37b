#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace stickfall {

// A quadratic curve through three points: from a (t = 0) to c (t = 1), pulled towards b without
// passing through it. The component itself does nothing when placed on an object.
class CurveManager : public sf::Component {
 public:
  // t clamped to 0..1 first.
  static glm::vec3 Curve(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float t);
  // t used as given, so values outside 0..1 extrapolate the parabola beyond a and c.
  static glm::vec3 CurveUnclamped(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                  float t);
};

}  // namespace stickfall
