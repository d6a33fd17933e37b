#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sf {

class Engine;
class PhysicsRayLog;

// Line drawings of what physics sees, for a debugging view: the outline of every enabled
// collider on an active object (boxes, spheres, capsules, as placed in the world), triggers
// marked, and the ray casts a PhysicsRayLog kept. Filled on demand, into lists of a fixed
// capacity made once: lines past it are left out and counted.
class PhysicsDebugLines {
 public:
  enum class Kind : uint8_t { Collider, Trigger, RayHit, RayMiss };
  struct Line {
    glm::vec3 from{0};
    glm::vec3 to{0};
    int layer = 0;
    Kind kind = Kind::Collider;
  };

  explicit PhysicsDebugLines(size_t capacity = 60000);

  void Clear();
  // Every enabled collider of an active object whose layer is in `layers` (bits, layer 0 first).
  void AddColliders(const Engine& engine, uint32_t layers);
  void AddRays(const PhysicsRayLog& rays);

  const std::vector<Line>& lines() const { return _lines; }
  // Lines of the last fill that did not fit.
  size_t dropped() const { return _dropped; }

 private:
  void Add(const glm::vec3& from, const glm::vec3& to, int layer, Kind kind);
  void Circle(const glm::mat4& world, const glm::vec3& centre, const glm::vec3& u,
              const glm::vec3& v, float radius, int layer, Kind kind, int segments, float turns);

  std::vector<Line> _lines;
  size_t _capacity;
  size_t _dropped = 0;
};

}  // namespace sf
