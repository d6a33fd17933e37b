#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace sf {

class Collider;
class Component;
class ConeTwistJoint;
class PhysicsRayLog;
class Rigidbody;

// The physics of one engine: colliders, rigid bodies, joints, queries and trigger contacts.
// The app (or a test) makes one and adds it with Engine::AddSystem; components find it with
// FindSystem<PhysicsWorld>() when they are enabled. It must outlive the engine's objects or be
// destroyed first, in which case the components forget it.
//
// Colliders that share a root object, a layer and the trigger flag (and have no Rigidbody on
// their own object) move through the broad phase as one unit: moving the root moves one entry,
// and a query looks inside a unit only when the unit's bounds are hit.
class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  glm::vec3 gravity{0, -9.81f, 0};
  // While set, every Raycast is recorded there for a debugging view (nothing is kept otherwise).
  PhysicsRayLog* rayLog = nullptr;

  // The first collider on a layer of `mask` that the ray meets within maxDistance. Sees every
  // move made so far, also since the last physics step. False (and `hit` untouched) on a miss or
  // a zero direction.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
               float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything());
  // Fills `results` (emptied first) with every collider on a layer of `mask` that overlaps the
  // sphere, once each, in the order the broad phase meets them; returns how many. The buffer
  // keeps its capacity, so a reused one stops allocating once it has held the largest answer.
  int OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& results,
                    LayerMask mask = LayerMask::Everything());

  // Room built before play for the colliders, bodies and joints that are enabled during it (a
  // field of stickmen falling as ragdolls at once): Reserve makes sure at least this many slots of
  // each kind are free, each with its Bullet body, shape and joint storage ready, so enabling them
  // allocates nothing. Slots come back when their components are disabled (bodies, joints) or
  // destroyed (colliders, or ReleaseCollider). Once room was reserved, a slot needed when none is
  // free is still made, and the world logs "Physics pool full" once for that kind.
  struct Room {
    int colliders = 0;
    int bodies = 0;
    int joints = 0;
  };
  void Reserve(const Room& room);
  // Hands a collider's slot back as its destruction would, for a collider that will not be
  // enabled again (a switched-off ragdoll's bone). Enabling it later takes a slot anew.
  void ReleaseCollider(Collider& collider);
  // Free slots now, for tests and benchmarks.
  Room freeRoom() const;

  void SimulatePhysics(float step) override;
  void DeliverPhysicsEvents() override;

  // Counts for tests and benchmarks.
  int colliderCount() const;
  int unitCount() const;  // broad-phase entries in use
  struct JointCounts {
    int simulated = 0;  // in the simulation now: made, with both bodies in the world
    int stepped = 0;    // taken into the last step: with a dynamic, awake body
  };
  JointCounts jointCounts() const;
  // Allocations made through Bullet's own allocator since the process started (these bypass
  // operator new, so the benchmarks add them to their count).
  static uint64_t BulletAllocations();

  // --- used by the components ---
  // The engine's world for a component being enabled; logs once when there is none.
  static PhysicsWorld* Of(const Component& component);
  void AddCollider(Collider& collider);
  // A destroyed collider also frees its slot; a disabled one keeps it for when it returns.
  void RemoveCollider(Collider& collider, bool destroyed);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddJoint(ConeTwistJoint& joint);
  void RemoveJoint(ConeTwistJoint& joint);
  glm::vec3 BodyVelocity(const Rigidbody& body, bool angular) const;
  void SetBodyVelocity(Rigidbody& body, const glm::vec3& velocity);
  bool BodySleeping(const Rigidbody& body) const;
  // How hard the body is to turn about its easiest axis against its hardest (1 for a ball, 0
  // for a kinematic body or one not in the world).
  float BodyTurnShare(const Rigidbody& body) const;
  void WakeBody(Rigidbody& body);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace sf
