// Bringing the broad-phase units to where their transforms are: once per frame and step a full
// look at the fields, and a move check whenever any transform anywhere changed.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace sf {
namespace {

// Two poses within this of each other count as the same, so recomputing a child's place under
// its moving root does not look like a move.
bool SamePose(const btTransform& a, const btTransform& b) {
  constexpr btScalar kEpsilon = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kEpsilon * kEpsilon) return false;
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::abs(std::abs(qa.dot(qb)) - 1) < kEpsilon;
}

}  // namespace

// Brings every unit to where its transforms are now.
void PhysicsWorld::Impl::SyncUnits() {
  toReplace.clear();
  for (size_t u = 0; u < units.size(); ++u) {
    Unit& unit = *units[u];
    if (unit.members.empty()) continue;
    bool moved = false;
    if (unit.body >= 0) {
      Body& body = *bodies[unit.body];
      const Transform& transform = body.component->transform();
      if (transform.version() != body.version) {
        // Moved by the game (or following it when kinematic): the body goes where it was put.
        body.version = transform.version();
        unit.frame = Pose(transform);
        moved = true;
      }
    } else {
      if (!unit.anchorObject) {
        // Its root died after these members left its tree: each finds its new unit.
        for (int slot : unit.members) toReplace.push_back(slot);
        continue;
      }
      if (unit.anchor->version() != unit.anchorVersion) {
        unit.anchorVersion = unit.anchor->version();
        unit.frame = Pose(*unit.anchor);
        moved = true;
      }
      bool childMoved = false;
      const btTransform toLocal = unit.frame.inverse();
      for (int slot : unit.members) {
        Member& member = *members[slot];
        const Transform& transform = member.collider->transform();
        if (transform.version() == member.version) continue;
        member.version = transform.version();
        if (&const_cast<Transform&>(transform).root() != unit.anchor) {
          toReplace.push_back(slot);  // re-parented into another tree
          continue;
        }
        const btTransform local = toLocal * MemberWorld(member);
        if (SamePose(local, member.local)) continue;
        member.local = local;
        unit.compound->updateChildTransform(member.child, local, false);
        childMoved = true;
      }
      if (childMoved) {
        unit.compound->recalculateLocalAabb();
        moved = true;
      }
    }
    if (unit.shapeDirty) {
      RebuildUnit(static_cast<int>(u));
    } else if (moved && unit.inWorld) {
      unit.object->setWorldTransform(UnitPose(unit));
      if (unit.body >= 0) {
        unit.object->setInterpolationWorldTransform(UnitPose(unit));
        if (!bodies[unit.body]->kinematic) unit.object->activate();
      }
      world.updateSingleAabb(unit.object);
    }
  }
  for (int slot : toReplace) Refresh(slot);
  for (size_t u = 0; u < units.size(); ++u) {
    if (units[u]->shapeDirty) RebuildUnit(static_cast<int>(u));
  }
}

// Queries see this frame's placements: a full look at the fields once per frame and physics
// step, and a move check whenever any transform anywhere changed.
void PhysicsWorld::Impl::Sync() {
  const uint64_t frame = Engine::Exists() ? Engine::Get().time.frameCount() : 0;
  if (frame != polledFrame || steps != polledSteps) {
    polledFrame = frame;
    polledSteps = steps;
    PollFields();
    structureDirty = true;
  }
  SyncMoves();
}

void PhysicsWorld::Impl::SyncMoves() {
  if (bodyBoundsStale) {
    bodyBoundsStale = false;
    world.updateAabbs();  // only awake objects: bounds as they stand after the step
  }
  if (!structureDirty && Transform::changeCount() == seenChanges) return;
  SyncUnits();
  structureDirty = false;
  seenChanges = Transform::changeCount();
}

}  // namespace sf
