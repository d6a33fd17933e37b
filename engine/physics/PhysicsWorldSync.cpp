// Bringing the broad-phase units to where their transforms are: once per frame and step a full
// look at the fields, and a move check whenever a transform a unit is placed from changed.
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

// Bullet's updateChildTransform moves the child's leaf in the compound's tree on every call: for
// the holders on a walking monster's bones, a tree update per holder per step. Here a leaf is
// kept a little larger than its child and moved only when the child leaves it; the compound's
// own bounds are worked out from the children themselves, and a query tests every candidate's
// exact shape, so only the walk sees the larger leaves.
// The child's bounds at its new place are kept in `lo` and `hi` (the compound's own bounds are
// their union).
void MoveChild(btCompoundShape& compound, int index, const btTransform& local, btVector3& lo,
               btVector3& hi) {
  constexpr btScalar kLeafMargin = 0.15f;
  btCompoundShapeChild& child = compound.getChildList()[index];
  child.m_transform = local;
  child.m_childShape->getAabb(local, lo, hi);
  btDbvt* tree = compound.getDynamicAabbTree();
  if (tree == nullptr || child.m_node == nullptr) return;
  btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
  tree->update(child.m_node, volume, kLeafMargin);
}

// The world's updateSingleAabb for an object that was just placed: its pose and its
// interpolation pose are the same, so the bounds Bullet would add for a body's sweep are these
// bounds again. The bodies that ride the moving ground are placed this way every frame.
void PlacedBounds(btCollisionWorld& world, btCollisionObject& object) {
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  if (!object.isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) {
    world.updateSingleAabb(&object);  // runaway bounds: Bullet takes the body out itself
    return;
  }
  world.getBroadphase()->setAabb(object.getBroadphaseHandle(), lo, hi, world.getDispatcher());
}

// The transform's world pose, to the bit as its own update makes it, without making its world
// matrix: the position from the parent's matrix and the local position (the local matrix's last
// column is that position, a zero of either sign read as +0), the rotation from the parent's and
// the local one. The bones of a ragdoll that rides the moving ground are placed every frame, and
// nothing reads a bone's own matrix before the next step moves it again; its parent's matrix is
// made once and shared by the bones under it.
btTransform PlacedPose(const Transform& transform) {
  const glm::vec3& local = transform.localPosition();
  const glm::vec3 column(local.x + 0.0f, local.y + 0.0f, local.z + 0.0f);
  const Transform* parent = transform.parent();
  if (parent == nullptr) return btTransform(Bt(transform.localRotation()), Bt(column));
  const glm::mat4& p = parent->localToWorldMatrix();
  const glm::vec4 position = p[0] * column.x + p[1] * column.y + p[2] * column.z + p[3];
  const glm::quat rotation = glm::normalize(parent->rotation() * transform.localRotation());
  return btTransform(Bt(rotation), btVector3(position.x, position.y, position.z));
}

}  // namespace

// Brings every unit to where its transforms are now.
void PhysicsWorld::Impl::SyncUnits() {
  toReplace.clear();
  // Units freed at the end since the last sync bring the bound down (a member joining a unit
  // below it moves nothing past it).
  while (unitsEnd > 0) {
    const Unit& last = *units[static_cast<size_t>(unitsEnd) - 1];
    if (!last.members.empty() || last.body >= 0 || last.anchor != nullptr) break;
    --unitsEnd;
  }
  // The units with members, in order; a unit filled past the end during the walk is left to the
  // pass below, as the bound was read before the walk.
  const int end = unitsEnd;
  for (int u = filledUnits.Next(0); u >= 0 && u < end; u = filledUnits.Next(u + 1)) {
    Unit& unit = *units[static_cast<size_t>(u)];
    bool moved = false;
    if (unit.body >= 0) {
      Body& body = *bodies[unit.body];
      const Transform& transform = body.component->transform();
      if (transform.version() != body.version) {
        // Moved by the game (or following it when kinematic): the body goes where it was put.
        body.version = transform.version();
        unit.frame = PlacedPose(transform);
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
        if (unit.anchor->localScale() != unit.anchorScale) {
          // Every member's place inside the unit scales with the anchor: work them all out.
          unit.anchorScale = unit.anchor->localScale();
          for (int slot : unit.members) members[slot]->placedUnder = nullptr;
        }
      }
      bool childMoved = false;
      const btTransform toLocal = unit.frame.inverse();
      for (int slot : unit.members) {
        Member& member = *members[slot];
        const Transform& transform = *member.transform;
        if (transform.version() == member.version) continue;
        member.version = transform.version();
        // Most often the anchor moved and took the member along (holders on a walking
        // monster): its place in the unit is unchanged, and reading its world pose would cost
        // a matrix product and a rotation for nothing.
        if (SamePlacement(member, unit)) continue;
        if (&const_cast<Transform&>(transform).root() != unit.anchor) {
          toReplace.push_back(slot);  // re-parented into another tree
          continue;
        }
        const btTransform local =
            toLocal * (transform.parent() != nullptr ? MemberWorldFromParent(member, transform)
                                                     : MemberWorld(member));
        RememberPlacement(member, unit);
        if (SamePose(local, member.local)) continue;
        member.local = local;
        member.offset = true;
        MoveChild(*unit.compound, member.child, local, member.boundsMin, member.boundsMax);
        childMoved = true;
      }
      if (childMoved) {
        // What recalculateLocalAabb would work out, child by child, from the bounds kept.
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        for (int slot : unit.members) {
          const Member& member = *members[slot];
          for (int i = 0; i < 3; ++i) {
            if (lo[i] > member.boundsMin[i]) lo[i] = member.boundsMin[i];
            if (hi[i] < member.boundsMax[i]) hi[i] = member.boundsMax[i];
          }
        }
        unit.compound->SetLocalBounds(lo, hi);
        moved = true;
      }
    }
    if (unit.shapeDirty) {
      RebuildUnit(u);
    } else if (moved && unit.inWorld) {
      const btTransform pose = UnitPose(unit);
      unit.object->setWorldTransform(pose);
      if (unit.body >= 0) {
        unit.object->setInterpolationWorldTransform(pose);
        if (!bodies[unit.body]->kinematic) unit.object->activate();
      }
      PlacedBounds(world, *unit.object);
    }
  }
  for (int slot : toReplace) Refresh(slot);
  // Refreshing may have taken units past the old bound.
  for (int u = dirtyUnits.Next(0); u >= 0 && u < unitsEnd; u = dirtyUnits.Next(u + 1)) {
    RebuildUnit(u);
  }
}

bool PhysicsWorld::Impl::SamePlacement(const Member& member, const Unit& unit) const {
  const Transform& transform = *member.transform;
  // The anchor must still be a root: one that was put under another object moves its members
  // to another unit.
  if (member.placedUnder == nullptr || unit.anchor->parent() != nullptr) return false;
  if (&transform == unit.anchor) return true;  // its place is its centre, scaled by the anchor
  return transform.parent() == unit.anchor && transform.localPosition() == member.placedPosition &&
         transform.localRotation() == member.placedRotation &&
         transform.localScale() == member.placedScale;
}

void PhysicsWorld::Impl::RememberPlacement(Member& member, const Unit& unit) {
  const Transform& transform = *member.transform;
  const bool near = &transform == unit.anchor || transform.parent() == unit.anchor;
  // Deeper members depend on every transform between them and the anchor: they are worked out
  // whenever their world pose changes, as before.
  member.placedUnder = near && unit.anchor->parent() == nullptr ? unit.anchor : nullptr;
  if (member.placedUnder == nullptr) return;  // the fields below are read only with it
  member.placedPosition = transform.localPosition();
  member.placedRotation = transform.localRotation();
  member.placedScale = transform.localScale();
}

// Queries see this frame's placements: a full look at the fields once per frame and physics
// step, and a move check whenever a transform a unit is placed from changed.
void PhysicsWorld::Impl::Sync(bool beforeStep) {
  const uint64_t frame = Engine::Exists() ? Engine::Get().time.frameCount() : 0;
  if (frame != polledFrame || steps != polledSteps) {
    polledFrame = frame;
    polledSteps = steps;
    PollFields();
    structureDirty = true;
  }
  SyncMoves(beforeStep);
}

void PhysicsWorld::Impl::SyncMoves(bool beforeStep) {
  if (bodyBoundsStale) {
    bodyBoundsStale = false;
    // Only awake objects: bounds as they stand after the last step. A step makes them itself
    // before it looks for contacts, and nothing in between reads them.
    if (!beforeStep) world.RefreshBounds();
  }
  // Only the transforms the sync reads are watched: a bullet that moves between its queries (or
  // anything else without a collider) does not send every query through every unit.
  if (!structureDirty && Transform::watchedChangeCount() == seenChanges) return;
  SyncUnits();
  structureDirty = false;
  seenChanges = Transform::watchedChangeCount();
}

}  // namespace sf
