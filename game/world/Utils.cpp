/*
 * Computes directions, angles, ranges and point rings from its arguments alone, and answers
 * nearest-object questions from a list or from a physics overlap. LookAt builds on Direction and
 * inherits its flattening. The two sphere queries share one buffer for the overlap's answer, so
 * that buffer's content lasts only until the next query.
 */
#include "game/world/Utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace stickfall {
namespace {

// A squared length below this (0.00001 squared) counts as no direction at all.
constexpr float kZeroSquaredLength = 9.99999944e-11f;

// Null without an engine or a physics system; the sphere queries then report nothing found.
sf::PhysicsWorld* World() {
  return sf::Engine::Exists() ? sf::Engine::Get().FindSystem<sf::PhysicsWorld>() : nullptr;
}

// The overlap's answer, reused so a query in play allocates nothing once warm.
std::vector<sf::Collider*>& OverlapBuffer() {
  static std::vector<sf::Collider*> buffer;
  return buffer;
}

}  // namespace

glm::vec3 Utils::Direction(const glm::vec3& position1, const glm::vec3& position2, bool reverse,
                           bool zeroY) {
  // Normalising comes before flattening: from the origin to (3, 4, 0) gives (0.6, 0.8, 0), then
  // (0.6, 0, 0) with zeroY.
  glm::vec3 direction = sf::Math::Normalized(reverse ? position1 - position2
                                                     : position2 - position1);
  if (zeroY) direction.y = 0;
  return direction;
}

glm::quat Utils::LookAt(const glm::vec3& position, const glm::vec3& target, bool reverse,
                        bool zeroY) {
  const glm::vec3 direction = Direction(position, target, reverse, zeroY);
  // A target straight above, flattened with zeroY, ends here, as no facing is left. glm's
  // constructor takes w first, so this is identity.
  if (glm::dot(direction, direction) < kZeroSquaredLength) return glm::quat(1, 0, 0, 0);
  return sf::Math::LookRotation(direction, sf::Math::kUp);
}

float Utils::Distance(const glm::vec3& pos1, const glm::vec3& pos2) {
  const glm::vec3 d = pos1 - pos2;
  // No root is taken: points 5 apart give 25, so compare the result with a squared range.
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

sf::SceneObject* Utils::GetClosestObject(const glm::vec3& origin,
                                         std::span<sf::SceneObject* const> objects) {
  float best = std::numeric_limits<float>::infinity();
  sf::SceneObject* closest = nullptr;
  for (sf::SceneObject* object : objects) {
    if (object == nullptr) continue;
    const float distance = glm::length(object->transform().position() - origin);
    // The strict comparison is what keeps the earlier object on a tie.
    if (distance < best) {
      best = distance;
      closest = object;
    }
  }
  return closest;
}

sf::SceneObject* Utils::GetClosestObject(const glm::vec3& origin, float radius,
                                         sf::LayerMask layerMask) {
  sf::PhysicsWorld* world = World();
  if (world == nullptr) return nullptr;
  std::vector<sf::Collider*>& hits = OverlapBuffer();
  world->OverlapSphere(origin, radius, hits, layerMask);
  float best = std::numeric_limits<float>::infinity();
  sf::SceneObject* closest = nullptr;
  for (sf::Collider* collider : hits) {
    // Measured to the collider's transform, not its surface, so a large collider touching the
    // origin can lose to a small one centred nearer.
    const float distance = glm::length(collider->transform().position() - origin);
    if (distance < best) {
      best = distance;
      closest = &collider->gameObject();
    }
  }
  return closest;
}

std::vector<sf::SceneObject*> Utils::GetClosestObjects(const glm::vec3& origin, float radius,
                                                       sf::LayerMask layerMask) {
  std::vector<sf::SceneObject*> objects;
  sf::PhysicsWorld* world = World();
  if (world == nullptr) return objects;
  std::vector<sf::Collider*>& hits = OverlapBuffer();
  world->OverlapSphere(origin, radius, hits, layerMask);
  objects.reserve(hits.size());
  for (sf::Collider* collider : hits) objects.push_back(&collider->gameObject());
  return objects;
}

std::vector<glm::vec3> Utils::GetPositionsInRadius(int count, float radius) {
  std::vector<glm::vec3> points;
  if (count <= 0) return points;
  points.reserve(static_cast<size_t>(count));
  const float step = 360.0f / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    // Four points at radius 2 step by 90 degrees: (0, 0, 2), (4, 0, 0), (0, 0, -2), (-4, 0, 0), up
    // to rounding.
    const float angle = static_cast<float>(i) * step * kDegToRad;
    points.emplace_back(std::sin(angle) * radius * radius, 0.0f, std::cos(angle) * radius);
  }
  return points;
}

glm::vec3 Utils::ChangeVector(const glm::vec3& defaultVector, const glm::vec3& changeVector,
                              bool x, bool y, bool z) {
  return {x ? changeVector.x : defaultVector.x, y ? changeVector.y : defaultVector.y,
          z ? changeVector.z : defaultVector.z};
}

float Utils::Angle(const glm::vec3& direction1, const glm::vec3& direction2) {
  const float d = std::sqrt(glm::dot(direction1, direction1) * glm::dot(direction2, direction2));
  if (d < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
  const float cosine = std::clamp(glm::dot(direction1, direction2) / d, -1.0f, 1.0f);
  return std::acos(cosine) * kRadToDeg;
}

float Utils::ReturnIn01Range(float start, float end, float value) {
  // Handled apart because the division below would be by zero.
  if (start == end) return value >= end ? 1.0f : 0.0f;
  // A falling range works too: start 10, end 0, value 4 gives -6 / -10 = 0.6.
  return std::clamp((value - start) / (end - start), 0.0f, 1.0f);
}

glm::vec3 Utils::ReturnMidPoint(const glm::vec3& start, const glm::vec3& end) {
  return start + (end - start) * 0.5f;
}

}  // namespace stickfall
