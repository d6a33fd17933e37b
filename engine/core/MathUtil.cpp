/*
 * Interpolation, direction and rotation helpers over glm that keep no state and take and return
 * angles in degrees. Euler and EulerAngles share one rotation order, so they must change together.
 */
#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace sf::Math {
namespace {

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360, which has to become 0.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

}  // namespace

glm::vec3 Normalized(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > kNormalizeEpsilon ? v / length : glm::vec3(0);
}

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * Clamp01(t); }
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float InverseLerp(float a, float b, float value) {
  // A descending range works too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
  return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 delta = target - current;
  const float distance = glm::length(delta);
  // Returning target itself avoids overshoot and rounding, so callers can compare for equality.
  // The zero test prevents a division by zero when maxDistance is negative.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  // The axis may have any length except zero, which would normalize to NaN.
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat Euler(const glm::vec3& degrees) {
  // The rightmost factor turns first: z, then x, then y.
  return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
  // m[column][row] of R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // Rounding can push the sine just past 1, where asin returns NaN.
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sinX);
  float y = 0;
  float z = 0;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x at 90 or -90 degrees, y and z turn about the same line and only their combination can
    // be recovered. z stays 0 and y takes it all: Euler(90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
          WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const glm::vec3 z = Normalized(forward);
  if (z == glm::vec3(0)) return glm::quat(1, 0, 0, 0);
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) <= kNormalizeEpsilon) {
    // Looking straight along up: pick any right-angle axis to stay defined.
    x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kForward, z);
  }
  x = glm::normalize(x);
  // The order of both cross products keeps the axes right-handed, as quat_cast needs a pure
  // rotation.
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
  // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180.
  const float dot = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // acos is imprecise near 1, so angles below about 0.16 degrees count as 0.
  return dot > 1.0f - 1e-6f ? 0.0f : glm::degrees(std::acos(dot) * 2.0f);
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // For rotations 90 degrees apart and a limit of 30, t is 1/3. A negative limit is clamped to 0
  // by Slerp and leaves the rotation at from.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace sf::Math
