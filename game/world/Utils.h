#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/LayerMask.h"

namespace sf {
class SceneObject;
}

namespace stickfall {

// Vector, rotation and physics-query shortcuts the gameplay code shares. Never instantiated.
//
// Some results are deliberately not what the names suggest, and callers rely on them as they are:
// Distance is the squared distance; a direction flattened with zeroY is not normalised again, so it
// is shorter than 1 wherever the unflattened one had height; GetPositionsInRadius puts the radius
// squared into x and the radius once into z; GetClosestObjects is in overlap order, not sorted.
class Utils {
 public:
  Utils() = delete;

  // The rotation facing from position to target (or the other way with reverse), with world up as
  // up; identity when the (flattened) direction counts as zero. Straight up or down it still
  // gives a defined rotation (see sf::Math::LookRotation).
  static glm::quat LookAt(const glm::vec3& position, const glm::vec3& target, bool reverse,
                          bool zeroY);
  // position2 - position1 (reversed on request) normalised with the 0.00001 rule, then with y set
  // to 0 when zeroY is true.
  static glm::vec3 Direction(const glm::vec3& position1, const glm::vec3& position2, bool reverse,
                             bool zeroY);
  // The squared distance.
  static float Distance(const glm::vec3& pos1, const glm::vec3& pos2);

  // The nearest of the list by true distance; ties keep the earlier one; nullptr for none (empty
  // entries are skipped).
  static sf::SceneObject* GetClosestObject(const glm::vec3& origin,
                                           std::span<sf::SceneObject* const> objects);
  // The owner of the nearest collider (by its own position) that overlaps the sphere, in the
  // overlap's order on ties; nullptr when nothing overlaps or there is no physics world.
  static sf::SceneObject* GetClosestObject(const glm::vec3& origin, float radius,
                                           sf::LayerMask layerMask);
  // The owner of every overlapping collider, in the overlap's order, once per collider (so an
  // object with two overlapping colliders is listed twice). Empty, never absent, when nothing
  // overlaps.
  static std::vector<sf::SceneObject*> GetClosestObjects(const glm::vec3& origin, float radius,
                                                         sf::LayerMask layerMask);

  // count points: point i at i × 360/count degrees from +z towards +x, as
  // (sin × radius × radius, 0, cos × radius). Empty for a count of 0 or less.
  static std::vector<glm::vec3> GetPositionsInRadius(int count, float radius);
  // Each component from changeVector where its truth is set, else from defaultVector.
  static glm::vec3 ChangeVector(const glm::vec3& defaultVector, const glm::vec3& changeVector,
                                bool x, bool y, bool z);
  // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
  static float Angle(const glm::vec3& direction1, const glm::vec3& direction2);
  // value's place between start and end, clamped to 0..1. Equal bounds have no range to place a
  // value in: the result is then 1 when value has reached the bound and 0 below it, the same as
  // the limit of a range shrinking onto the bound from below.
  static float ReturnIn01Range(float start, float end, float value);
  static glm::vec3 ReturnMidPoint(const glm::vec3& start, const glm::vec3& end);

  static constexpr float kDegToRad = 0.0174532924f;
  static constexpr float kRadToDeg = 57.29578f;
};

}  // namespace stickfall
