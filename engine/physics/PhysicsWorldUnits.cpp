// Colliders and the broad-phase entries (units) they form: colliders of one root object, layer and
// trigger flag share a unit; a rigid body's own colliders form its unit.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace sf {

void PhysicsWorld::AddCollider(Collider& collider) {
  Impl& impl = *_impl;
  if (collider._world == nullptr) {
    int slot;
    if (!impl.freeMembers.empty()) {
      slot = impl.freeMembers.back();
      impl.freeMembers.pop_back();
    } else {
      impl.PoolFull(Impl::kColliders, impl.reserved.colliders);
      slot = static_cast<int>(impl.members.size());
      impl.members.push_back(std::make_unique<Impl::Member>());
    }
    Impl::Member& member = *impl.members[slot];
    member = Impl::Member{};
    member.collider = &collider;
    member.transform = &collider.transform();
    member.id = impl.nextId++;
    collider._world = this;
    collider._slot = slot;
  }
  Impl::Member& member = *impl.members[collider._slot];
  member.listens = impl.Listens(collider.gameObject());
  member.componentsSeen = collider.gameObject().components().size();
  impl.Refresh(collider._slot);
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool destroyed) {
  Impl& impl = *_impl;
  if (collider._slot < 0) return;
  impl.Detach(collider._slot);
  if (!destroyed) return;
  Impl::Member& member = *impl.members[collider._slot];
  // Units keep pointers to shapes only while the member is attached; it is detached now.
  member.shape.reset();
  member.collider = nullptr;
  member.transform = nullptr;
  member.id = 0;
  impl.freeMembers.push_back(collider._slot);
  collider._slot = -1;
  collider._world = nullptr;
}

int PhysicsWorld::Impl::UnitFor(const Member& member) {
  SceneObject& object = member.collider->gameObject();
  if (auto* body = object.GetComponent<Rigidbody>(); body != nullptr && body->_slot >= 0) {
    // The body's unit takes the layer and trigger flag of its colliders' (and its) object.
    Body& owner = *bodies[body->_slot];
    Unit& unit = *units[owner.unit];
    if (unit.members.empty()) {
      // Without colliders the body is out of the world and nothing keeps its frame: it may have
      // been moved since. Its first collider is placed against where the body is now, or it would
      // sit off the body's centre by the move.
      unit.frame = Pose(owner.component->transform());
      owner.version = owner.component->transform().version();
    }
    unit.layer = member.layer;
    unit.trigger = member.trigger;
    return bodies[body->_slot]->unit;
  }
  Transform* root = &object.transform().root();
  // Units past unitsEnd are unused: they have no anchor to match.
  for (size_t i = 0; i < static_cast<size_t>(unitsEnd); ++i) {
    const Unit& unit = *units[i];
    if (unit.body < 0 && unit.anchor == root && unit.layer == member.layer &&
        unit.trigger == member.trigger) {
      return static_cast<int>(i);
    }
  }
  const int free = FreeUnit();
  Unit& unit = *units[free];
  unit.anchor = root;
  unit.anchorObject = &root->gameObject();
  unit.layer = member.layer;
  unit.trigger = member.trigger;
  unit.anchorVersion = root->version();
  unit.anchorScale = root->localScale();
  unit.frame = Pose(*root);
  return free;
}

// The lowest unused unit, or a new one. Every unit below `unitsInUseBelow` is in use, so a field
// of ragdolls released in one frame (a thousand bodies) does not scan every unit for each body.
int PhysicsWorld::Impl::FreeUnit() {
  for (size_t i = static_cast<size_t>(unitsInUseBelow); i < units.size(); ++i) {
    const Unit& unit = *units[i];
    if (unit.members.empty() && unit.body < 0 && unit.anchor == nullptr) {
      unitsInUseBelow = static_cast<int>(i) + 1;
      unitsEnd = std::max(unitsEnd, unitsInUseBelow);
      return static_cast<int>(i);
    }
  }
  PoolFull(kUnits, reservedUnits);
  const int made = NewUnit();
  unitsInUseBelow = made + 1;
  unitsEnd = std::max(unitsEnd, unitsInUseBelow);
  return made;
}

void PhysicsWorld::Impl::UnitFreed(int index) {
  unitsInUseBelow = std::min(unitsInUseBelow, index);
  GiveBackRoom(*units[index]);
}

int PhysicsWorld::Impl::NewUnit() {
  auto unit = std::make_unique<Unit>();
  unit->compound = std::make_unique<UnitCompound>(true);
  // A first child in and out again leaves the compound's list and tree with room for one, so
  // the body or collider that takes this unit later adds its shape without allocating.
  static btSphereShape probe(1);
  static_assert(kUnitChildren == 1, "the probe leaves room for one child");
  unit->compound->addChildShape(btTransform::getIdentity(), &probe);
  unit->compound->removeChildShapeByIndex(0);
  units.push_back(std::move(unit));
  const int index = static_cast<int>(units.size()) - 1;
  dirtyUnits.Insert(index);  // a new unit starts with its shape to be built
  return index;
}

void PhysicsWorld::Impl::Attach(int slot) {
  Member& member = *members[slot];
  member.unit = UnitFor(member);
  Unit& unit = *units[member.unit];
  member.version = member.collider->transform().version();
  // The sync looks at the versions of exactly these transforms (the member's, its unit's anchor
  // and a body's own); only their moves need a sync.
  member.collider->transform().Watch();
  unit.anchor->Watch();
  member.local = unit.frame.inverse() * MemberWorld(member);
  member.offset = !(member.local == btTransform::getIdentity());
  RememberPlacement(member, unit);
  member.shape->getAabb(member.local, member.boundsMin, member.boundsMax);
  member.child = unit.compound->getNumChildShapes();
  unit.compound->addChildShape(member.local, member.shape.get());
  unit.members.push_back(slot);
  unit.shapeDirty = true;
  attachedMembers.Insert(slot);
  filledUnits.Insert(member.unit);
  dirtyUnits.Insert(member.unit);
  structureDirty = true;
}

void PhysicsWorld::Impl::Detach(int slot) {
  Member& member = *members[slot];
  if (member.unit < 0) return;
  Unit& unit = *units[member.unit];
  // Bullet moves the last child into the freed index; mirror it.
  unit.compound->removeChildShapeByIndex(member.child);
  unit.members[member.child] = unit.members.back();
  members[unit.members[member.child]]->child = member.child;
  unit.members.pop_back();
  unit.shapeDirty = true;
  dirtyUnits.Insert(member.unit);
  if (unit.members.empty()) filledUnits.Erase(member.unit);
  // A unit of one member hands that member's shape to Bullet directly. The shape may be rebuilt
  // (for a new scale, say) before the unit is, and Bullet must not hold it then: a body's bounds
  // are updated before the rebuild, which would call into a destroyed shape.
  if (unit.inWorld && unit.object->getCollisionShape() == member.shape.get()) {
    RemoveFromWorld(unit);
  }
  if (unit.members.empty()) {
    if (unit.inWorld && unit.body < 0) RemoveFromWorld(unit);
    if (unit.body < 0) {
      unit.anchor = nullptr;
      unit.anchorObject = nullptr;
      UnitFreed(member.unit);
    }
  }
  member.unit = member.child = -1;
  attachedMembers.Erase(slot);
  structureDirty = true;
}

void PhysicsWorld::Impl::BuildShape(Member& member) {
  const ColliderShape& d = member.described;
  const glm::vec3 s = glm::abs(member.scale);
  switch (d.kind) {
    case ColliderShape::Kind::Box:
      member.shape.emplace<btBoxShape>(Bt(glm::abs(d.size) * s * 0.5f));
      break;
    case ColliderShape::Kind::Sphere:
      member.shape.emplace<btSphereShape>(std::abs(d.radius) * std::max({s.x, s.y, s.z}));
      break;
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float radius = std::abs(d.radius) * across;
      // Bullet's capsule height leaves out the two caps.
      const float cylinder = std::max(0.0f, std::abs(d.height) * s[axis] - 2 * radius);
      if (axis == 0) member.shape.emplace<btCapsuleShapeX>(radius, cylinder);
      if (axis == 1) member.shape.emplace<btCapsuleShape>(radius, cylinder);
      if (axis == 2) member.shape.emplace<btCapsuleShapeZ>(radius, cylinder);
      break;
    }
  }
}

bool PhysicsWorld::Impl::Listens(const SceneObject& object) const {
  for (const auto& component : object.components()) {
    if (component->type().hooks & kHookTriggerEnter) return true;
  }
  return false;
}

namespace {

// The world scales of the transforms a poll reads, each worked out once per poll: the bones of a
// ragdoll share all their ancestors (up to the ground they ride), and lossyScale would multiply
// down the whole chain again for each of them. Each value is its parent's times its own local
// scale, as lossyScale multiplies them, so the results are the same to the bit. The table is
// kept between polls and a poll's entries are told apart by its number, so it is never cleared.
struct ScaleEntry {
  const Transform* transform = nullptr;
  uint32_t poll = 0;
  glm::vec3 scale{1};
};
constexpr size_t kScaleEntries = 512;
// One poll at a time per thread; worlds on other threads keep their own.
thread_local uint32_t tScalePoll = 0;
thread_local std::array<ScaleEntry, kScaleEntries> tScales{};

class ScaleMemo {
 public:
  ScaleMemo() {
    if (++tScalePoll == 0) {  // the numbers wrapped: entries of an old poll could match again
      tScales.fill(ScaleEntry{});
      tScalePoll = 1;
    }
  }
  glm::vec3 Of(const Transform& transform) {
    const Transform* parent = transform.parent();
    if (parent == nullptr) return transform.localScale();
    size_t at = Hash(&transform);
    for (size_t probe = 0; probe < kProbes; ++probe, at = (at + 1) & (kScaleEntries - 1)) {
      ScaleEntry& entry = tScales[at];
      if (entry.poll == tScalePoll && entry.transform == &transform) return entry.scale;
      if (entry.poll != tScalePoll) {
        const glm::vec3 scale = Of(*parent) * transform.localScale();
        entry = {&transform, tScalePoll, scale};
        return scale;
      }
    }
    return Of(*parent) * transform.localScale();  // crowded: worked out without keeping it
  }

 private:
  static constexpr size_t kProbes = 8;
  static size_t Hash(const Transform* transform) {
    const auto bits = reinterpret_cast<uintptr_t>(transform);
    return static_cast<size_t>((bits >> 4) ^ (bits >> 13)) & (kScaleEntries - 1);
  }
};

}  // namespace

// Field edits: layer, trigger flag, shape, scale, listeners. Moves are handled by SyncUnits.
void PhysicsWorld::Impl::PollFields() {
  toReplace.clear();
  listeners = 0;
  // Colliders on one parent (the holders on one bone) come one after another: the parent's own
  // scale is read once for them, and each member's is that times its own, as lossyScale works
  // it out. The parents' scales are worked out once per poll.
  const Transform* lastParent = nullptr;
  glm::vec3 lastParentScale{1};
  ScaleMemo scales;
  attachedMembers.ForEach([&](int slot) {
    Member& member = *members[static_cast<size_t>(slot)];
    const SceneObject& object = member.collider->gameObject();
    if (object.components().size() != member.componentsSeen) {
      member.componentsSeen = object.components().size();
      member.listens = Listens(object);
    }
    listeners += member.listens;
    bool regroup = object.layer != member.layer || member.collider->isTrigger != member.trigger ||
                   member.collider->Shape() != member.described;
    const Transform& transform = *member.transform;
    if (transform.version() != member.polledVersion) {
      member.polledVersion = transform.version();
      const Transform* parent = transform.parent();
      if (parent != nullptr && parent != lastParent) {
        lastParent = parent;
        lastParentScale = scales.Of(*parent);
      }
      const glm::vec3 scale =
          parent != nullptr ? lastParentScale * transform.localScale() : transform.localScale();
      if (scale != member.scale) regroup = true;
    }
    if (regroup) toReplace.push_back(slot);
  });
  for (int slot : toReplace) Refresh(slot);
}

// Takes a member out and puts it back with its current fields.
void PhysicsWorld::Impl::Refresh(int slot) {
  Member& member = *members[slot];
  Detach(slot);
  member.layer = member.collider->gameObject().layer;
  member.trigger = member.collider->isTrigger;
  const ColliderShape described = member.collider->Shape();
  const glm::vec3 scale = member.collider->transform().lossyScale();
  if (!member.shape || described != member.described || scale != member.scale) {
    member.described = described;
    member.scale = scale;
    BuildShape(member);
  }
  Attach(slot);
}

void PhysicsWorld::Impl::RemoveFromWorld(Unit& unit) {
  if (!unit.inWorld) return;
  if (unit.body >= 0) {
    ParkJointsOf(unit.body);
    world.removeRigidBody(bodies[unit.body]->rigid.get());
  } else {
    world.removeCollisionObject(unit.object);
  }
  if (unit.body >= 0) bodiesInWorld.Erase(unit.body);
  unit.inWorld = false;
}

void PhysicsWorld::Impl::AddToWorld(Unit& unit) {
  const int group = static_cast<int>(1u << unit.layer);
  const int mask = static_cast<int>(Layers::CollisionMask(unit.layer));
  if (unit.body >= 0) {
    btRigidBody& rigid = *bodies[unit.body]->rigid;
    // Added as non-static so the world keeps it among the bodies it moves, also while it is
    // kinematic (mass 0 marks it static).
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    world.addRigidBody(&rigid, group, mask);
    unit.inWorld = true;  // its joints come back with it
    UnparkJointsOf(unit.body);
    ApplyBodyFields(*bodies[unit.body], true);
  } else {
    world.addCollisionObject(unit.object, group, mask);
  }
  if (unit.body >= 0) bodiesInWorld.Insert(unit.body);
  unit.inWorld = true;
}

// The unit's collision object takes its current members (or leaves the world with none).
void PhysicsWorld::Impl::RebuildUnit(int index) {
  Unit& unit = *units[index];
  unit.shapeDirty = false;
  dirtyUnits.Erase(index);
  RemoveFromWorld(unit);
  if (unit.members.empty()) return;
  unit.compound->recalculateLocalAabb();
  btCollisionShape* shape = unit.compound.get();
  btTransform pose = unit.frame;
  if (unit.single()) {
    const Member& only = *members[unit.members[0]];
    shape = only.shape.get();
    pose = unit.frame * only.local;
  }
  if (unit.body >= 0) {
    Body& body = *bodies[unit.body];
    body.rigid->setCollisionShape(shape);
    body.rigid->setWorldTransform(pose);
    body.rigid->setInterpolationWorldTransform(pose);
    body.mass = -1;  // inertia follows the new shape
    unit.object = body.rigid.get();
  } else {
    if (!unit.ownObject) unit.ownObject = std::make_unique<btCollisionObject>();
    unit.object = unit.ownObject.get();
    unit.object->setCollisionShape(shape);
    unit.object->setWorldTransform(pose);
    unit.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                   (unit.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  }
  unit.object->setUserPointer(&unit);
  if (unit.body >= 0 && unit.trigger) {
    unit.object->setCollisionFlags(unit.object->getCollisionFlags() |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  AddToWorld(unit);
}

}  // namespace sf
