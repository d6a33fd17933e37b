#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

namespace sf {

// The last ray casts a physics world answered, for a debugging view to draw. The world records
// into one only while one is set on it (PhysicsWorld::rayLog); the ring is fixed, so recording
// never allocates and the oldest casts make room for new ones.
class PhysicsRayLog {
 public:
  static constexpr size_t kCapacity = 256;
  struct Ray {
    glm::vec3 from{0};
    glm::vec3 to{0};  // the hit point, or the end of the ray's reach
    bool hit = false;
  };

  void Add(const glm::vec3& origin, const glm::vec3& direction, float length, bool hit) {
    _rays[_next] = {origin, origin + direction * length, hit};
    _next = (_next + 1) % kCapacity;
    if (_count < kCapacity) ++_count;
    ++_total;
  }
  void Clear() {
    _count = 0;
    _next = 0;
  }
  size_t size() const { return _count; }
  // The i-th oldest kept cast.
  const Ray& operator[](size_t i) const { return _rays[(_next + kCapacity - _count + i) % kCapacity]; }
  uint64_t total() const { return _total; }

 private:
  std::array<Ray, kCapacity> _rays{};
  size_t _next = 0;
  size_t _count = 0;
  uint64_t _total = 0;
};

}  // namespace sf
