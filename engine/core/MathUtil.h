#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The game's exact math rules live here once; game code calls these instead of rolling its own.
// World space is left-handed: x right, y up, +z forward. Euler angles are degrees applied z, then
// x, then y.
namespace sf::Math {

constexpr float kNormalizeEpsilon = 0.00001f;

inline const glm::vec3 kRight{1, 0, 0};
inline const glm::vec3 kUp{0, 1, 0};
inline const glm::vec3 kForward{0, 0, 1};

// The vector scaled to length 1, or zero when its length is 0.00001 or less.
glm::vec3 Normalized(const glm::vec3& v);
float Clamp01(float t);
// Interpolations with t clamped to 0..1.
float Lerp(float a, float b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t);
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
float InverseLerp(float a, float b, float value);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);

// Rotation from Euler degrees (z, then x, then y) and back; angles come back in 0..360.
glm::quat Euler(const glm::vec3& degrees);
glm::vec3 EulerAngles(const glm::quat& rotation);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// The rotation whose +z looks along forward with +y as near to up as it can be; identity for a
// zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
// Angle in degrees between two rotations.
float Angle(const glm::quat& a, const glm::quat& b);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

}  // namespace sf::Math
