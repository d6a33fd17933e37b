/*
 * Turns colliders and logged rays into coloured-by-kind line segments held in one list.
 * AddColliders works out each outline in the collider's local space and carries the points to the
 * world through the object's matrix, while AddRays copies points that are already in the world.
 * Both append through Add, which enforces the capacity they share, so Clear has to come first when
 * a fresh picture is wanted.
 */
#include "engine/physics/PhysicsDebugLines.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRayLog.h"

namespace sf {
namespace {

glm::vec3 Apply(const glm::mat4& world, const glm::vec3& point) {
  return glm::vec3(world * glm::vec4(point, 1.0f));
}

}  // namespace

PhysicsDebugLines::PhysicsDebugLines(size_t capacity) : _capacity(capacity) {
  _lines.reserve(capacity);
}

void PhysicsDebugLines::Clear() {
  _lines.clear();
  _dropped = 0;
}

void PhysicsDebugLines::Add(const glm::vec3& from, const glm::vec3& to, int layer, Kind kind) {
  // The constructor reserved exactly this many lines, so stopping here also keeps push_back from
  // reallocating. What was added first stays, and later lines are only counted.
  if (_lines.size() >= _capacity) {
    ++_dropped;
    return;
  }
  _lines.push_back({from, to, layer, kind});
}

void PhysicsDebugLines::Circle(const glm::mat4& world, const glm::vec3& centre,
                               const glm::vec3& u, const glm::vec3& v, float radius, int layer,
                               Kind kind, int segments, float turns) {
  constexpr float kTau = 6.2831853f;
  // The arc starts at u and turns towards v. Points are transformed after being placed on the
  // circle, so a non-uniform scale draws an ellipse. With turns 0.5 and 8 segments each step is
  // 22.5 degrees and the arc ends at -u.
  glm::vec3 last = Apply(world, centre + u * radius);
  for (int i = 1; i <= segments; ++i) {
    const float angle = kTau * turns * static_cast<float>(i) / static_cast<float>(segments);
    const glm::vec3 next =
        Apply(world, centre + (u * std::cos(angle) + v * std::sin(angle)) * radius);
    Add(last, next, layer, kind);
    last = next;
  }
}

void PhysicsDebugLines::AddColliders(const Engine& engine, uint32_t layers) {
  for (const auto& object : engine.objects()) {
    // The layer range is checked before the shift below, since shifting a 32-bit value by a
    // negative count or by 32 or more is undefined.
    if (!object->activeInHierarchy() || object->layer < 0 || object->layer > 31) continue;
    if ((layers & (1u << object->layer)) == 0) continue;
    for (const auto& component : object->components()) {
      const auto* collider = dynamic_cast<const Collider*>(component.get());
      if (collider == nullptr || !collider->enabled() || !collider->IsAlive()) continue;
      const ColliderShape shape = collider->Shape();
      const glm::mat4& world = object->transform().localToWorldMatrix();
      const Kind kind = collider->isTrigger ? Kind::Trigger : Kind::Collider;
      const int layer = object->layer;
      const glm::vec3 c = shape.center;
      switch (shape.kind) {
        case ColliderShape::Kind::Box: {
          const glm::vec3 h = shape.size * 0.5f;
          glm::vec3 corners[8];
          for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 5 is (+x, -y,
            // +z).
            corners[i] = Apply(world, c + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y,
                                                    i & 4 ? h.z : -h.z));
          }
          for (int i = 0; i < 8; ++i) {
            for (int bit = 1; bit < 8; bit <<= 1) {
              // An edge joins corners that differ in one bit. Starting only from the corner with
              // that bit clear gives each of the 12 edges once: corner 3 leads only to 7.
              if ((i & bit) == 0) Add(corners[i], corners[i | bit], layer, kind);
            }
          }
          break;
        }
        case ColliderShape::Kind::Sphere:
          Circle(world, c, {1, 0, 0}, {0, 1, 0}, shape.radius, layer, kind, 24, 1);
          Circle(world, c, {1, 0, 0}, {0, 0, 1}, shape.radius, layer, kind, 24, 1);
          Circle(world, c, {0, 1, 0}, {0, 0, 1}, shape.radius, layer, kind, 24, 1);
          break;
        case ColliderShape::Kind::Capsule: {
          const int axis = std::clamp(shape.direction, 0, 2);
          glm::vec3 along(0), u(0), v(0);
          along[axis] = 1;
          u[(axis + 1) % 3] = 1;
          v[(axis + 2) % 3] = 1;
          // Distance from the centre to each cap's centre: height 2 and radius 0.5 give 0.5. A
          // height below the diameter gives 0, which draws a sphere.
          const float half = std::max(0.0f, shape.height * 0.5f - shape.radius);
          const glm::vec3 top = c + along * half;
          const glm::vec3 bottom = c - along * half;
          Circle(world, top, u, v, shape.radius, layer, kind, 16, 1);
          Circle(world, bottom, u, v, shape.radius, layer, kind, 16, 1);
          Circle(world, top, u, along, shape.radius, layer, kind, 8, 0.5f);
          Circle(world, top, v, along, shape.radius, layer, kind, 8, 0.5f);
          Circle(world, bottom, u, -along, shape.radius, layer, kind, 8, 0.5f);
          Circle(world, bottom, v, -along, shape.radius, layer, kind, 8, 0.5f);
          for (const glm::vec3& side : {u, -u, v, -v}) {
            Add(Apply(world, top + side * shape.radius), Apply(world, bottom + side * shape.radius),
                layer, kind);
          }
          break;
        }
      }
    }
  }
}

void PhysicsDebugLines::AddRays(const PhysicsRayLog& rays) {
  for (size_t i = 0; i < rays.size(); ++i) {
    const PhysicsRayLog::Ray& ray = rays[i];
    // Rays have no layer, hence -1.
    Add(ray.from, ray.to, -1, ray.hit ? Kind::RayHit : Kind::RayMiss);
  }
}

}  // namespace sf
