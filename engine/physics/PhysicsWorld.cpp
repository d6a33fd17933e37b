#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/Collider.h"
#include "engine/physics/IslandSolverWorld.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/LayerBroadphase.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"

namespace sf {
namespace {

std::atomic<uint64_t> gBulletAllocations{0};
void* CountedAlloc(size_t size) {
  gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountedFree(void* memory) { std::free(memory); }

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::vec3 Glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(const Transform& transform) {
  return btTransform(Bt(transform.rotation()), Bt(transform.position()));
}

// Two poses within this of each other count as the same, so recomputing a child's place under
// its moving root does not look like a move.
bool SamePose(const btTransform& a, const btTransform& b) {
  constexpr btScalar kEpsilon = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kEpsilon * kEpsilon) return false;
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::abs(std::abs(qa.dot(qb)) - 1) < kEpsilon;
}

// Closest point to p on the segment a-b.
btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar length2 = ab.length2();
  if (length2 <= 0) return a;
  const btScalar t = std::clamp((p - a).dot(ab) / length2, btScalar(0), btScalar(1));
  return a + ab * t;
}

// Entry distance of a ray (unit direction) into a sphere; the ray must start outside.
bool RaySphere(const btVector3& origin, const btVector3& dir, const btVector3& centre,
               btScalar radius, btScalar& t) {
  const btVector3 m = origin - centre;
  const btScalar c = m.length2() - radius * radius;
  if (c <= 0) return false;
  const btScalar b = m.dot(dir);
  if (b > 0) return false;
  const btScalar disc = b * b - c;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return true;
}

// The overlap-pair filter of the simulation: the layer table decides, and trigger volumes never
// make Bullet contacts (their contacts are found by the world's own pass after each step).
struct LayerPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
    if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    return objectA->hasContactResponse() && objectB->hasContactResponse();
  }
};

// A pair needs the narrow phase only while something in it moves: an awake dynamic body, or a
// kinematic one against a dynamic body. Bullet's own rule counts static colliders as awake, so
// every sleeping body on the ground would be tested every step. Checked every step, so a
// kinematic body that turns dynamic meets what it already overlaps.
struct Dispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  static bool Dynamic(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    const bool moving = (Dynamic(a) && a->isActive()) || (Dynamic(b) && b->isActive()) ||
                        (a->isKinematicObject() && Dynamic(b)) ||
                        (b->isKinematicObject() && Dynamic(a));
    return moving && btCollisionDispatcher::needsCollision(a, b);
  }
};

}  // namespace

struct PhysicsWorld::Impl {
  // One registered collider. The slot lives as long as the component, so enabling and
  // disabling again reuses its shape.
  struct Member {
    Collider* collider = nullptr;
    uint64_t id = 0;
    std::unique_ptr<btConvexShape> shape;
    ColliderShape described;
    glm::vec3 scale{0};
    int unit = -1;   // -1: not in the world (disabled)
    int child = -1;  // its index in the unit's compound
    btTransform local = btTransform::getIdentity();  // in its unit's frame
    uint32_t version = 0;
    uint32_t polledVersion = 0;  // scale is read again only when the transform changed
    int layer = 0;
    bool trigger = false;
    bool listens = false;  // a component on its object wants OnTriggerEnter
    uint32_t stamp = 0;    // the last query that reported it
  };
  // One broad-phase entry: the colliders of one root object, layer and trigger flag, or of one
  // rigid body. With one member it uses that member's shape directly; otherwise a compound whose
  // own tree is searched only when the unit's bounds are hit.
  struct Unit {
    Transform* anchor = nullptr;
    Ref<SceneObject> anchorObject;  // the anchor's object may die while members moved away
    int layer = 0;
    bool trigger = false;
    int body = -1;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> ownObject;  // static units; bodies use their rigid body
    btCollisionObject* object = nullptr;
    std::vector<int> members;  // by child index
    btTransform frame = btTransform::getIdentity();  // the anchor's pose
    uint32_t anchorVersion = 0;
    bool inWorld = false;
    bool shapeDirty = true;
    bool single() const { return members.size() == 1; }
  };
  struct Body {
    Rigidbody* component = nullptr;
    int unit = -1;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btEmptyShape> empty;
    bool kinematic = false;
    float mass = -1;
    bool useGravity = true;
    uint32_t version = 0;
    int depth = 0;
  };
  struct Joint {
    ConeTwistJoint* component = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
    int bodyA = -1, bodyB = -1;
  };
  struct Pair {
    uint64_t lo, hi;
    int loSlot, hiSlot;
    bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool operator==(const Pair& o) const { return lo == o.lo && hi == o.hi; }
  };

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration configuration;
  CapsuleBoxAlgorithm::CreateFunc capsuleBox, boxCapsule;
  Dispatcher dispatcher{&configuration};
  LayerBroadphase broadphase;
  IslandSolverWorld::Solver solver;
  IslandSolverWorld world{&dispatcher, &broadphase, &solver, &configuration};
  LayerPairFilter pairFilter;

  std::vector<std::unique_ptr<Member>> members;
  std::vector<int> freeMembers;
  std::vector<std::unique_ptr<Unit>> units;
  std::vector<std::unique_ptr<Body>> bodies;
  std::vector<int> freeBodies;
  std::vector<std::unique_ptr<Joint>> joints;
  std::vector<int> freeJoints;
  uint64_t nextId = 1;

  // Scratch kept between calls so steady-state queries and steps allocate nothing.
  btAlignedObjectArray<const btDbvtNode*> stackOuter, stackInner;
  std::vector<int> toReplace;
  std::vector<int> awake;
  std::vector<Pair> pairs, previousPairs;
  uint32_t stamp = 0;
  int listeners = 0;  // attached members whose object wants trigger contacts

  uint64_t seenChanges = ~0ull;
  uint64_t polledFrame = ~0ull;
  uint64_t steps = 0, polledSteps = ~0ull;
  bool structureDirty = true;
  bool bodyBoundsStale = false;  // bodies moved in the last step; Bullet updates bounds lazily
  glm::vec3 appliedGravity{0};

  static btDefaultCollisionConstructionInfo Pools() {
    btDefaultCollisionConstructionInfo info;
    // Contacts beyond the pools fall back to the heap every step; ragdolls on the ground need
    // one manifold per bone.
    info.m_defaultMaxPersistentManifoldPoolSize = 16384;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
    return info;
  }

  explicit Impl(PhysicsWorld& world_) : owner(world_), configuration(Pools()) {
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    boxCapsule.boxFirst = true;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                           &boxCapsule);
    world.setForceUpdateAllAabbs(false);
    // Ragdolls and props need no stacking precision; fewer passes keep a field of falling
    // ragdolls inside the step budget.
    world.getSolverInfo().m_numIterations = 6;
    // No separate position pass: ragdolls on a box barely sink, and the pass costs a solver sweep.
    world.getSolverInfo().m_splitImpulse = false;
    stackOuter.reserve(256);
    stackInner.reserve(256);
    pairs.reserve(1024);
    previousPairs.reserve(1024);
    awake.reserve(1024);
  }

  ~Impl() {
    for (auto& joint : joints) {
      if (joint->constraint) world.removeConstraint(joint->constraint.get());
      if (joint->component) {
        joint->component->_world = nullptr;
        joint->component->_slot = -1;
      }
    }
    for (auto& unit : units) {
      if (unit->inWorld) RemoveFromWorld(*unit);
    }
    for (auto& body : bodies) {
      if (body->component) {
        body->component->_world = nullptr;
        body->component->_slot = -1;
      }
    }
    for (auto& member : members) {
      if (member->collider) {
        member->collider->_world = nullptr;
        member->collider->_slot = -1;
      }
    }
  }

  // --- members and units ---

  int UnitFor(const Member& member) {
    SceneObject& object = member.collider->gameObject();
    if (auto* body = object.GetComponent<Rigidbody>(); body != nullptr && body->_slot >= 0) {
      // The body's unit takes the layer and trigger flag of its colliders' (and its) object.
      Unit& unit = *units[bodies[body->_slot]->unit];
      unit.layer = member.layer;
      unit.trigger = member.trigger;
      return bodies[body->_slot]->unit;
    }
    Transform* root = &object.transform().root();
    for (size_t i = 0; i < units.size(); ++i) {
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
    unit.frame = Pose(*root);
    return free;
  }

  // An unused unit, or a new one.
  int FreeUnit() {
    for (size_t i = 0; i < units.size(); ++i) {
      const Unit& unit = *units[i];
      if (unit.members.empty() && unit.body < 0 && unit.anchor == nullptr) return static_cast<int>(i);
    }
    return NewUnit();
  }

  int NewUnit() {
    auto unit = std::make_unique<Unit>();
    unit->compound = std::make_unique<btCompoundShape>(true);
    units.push_back(std::move(unit));
    return static_cast<int>(units.size()) - 1;
  }

  btTransform MemberWorld(const Member& member) const {
    const Transform& transform = member.collider->transform();
    return btTransform(Bt(transform.rotation()),
                       Bt(transform.TransformPoint(member.described.center)));
  }

  void Attach(int slot) {
    Member& member = *members[slot];
    member.unit = UnitFor(member);
    Unit& unit = *units[member.unit];
    member.version = member.collider->transform().version();
    member.local = unit.frame.inverse() * MemberWorld(member);
    member.child = unit.compound->getNumChildShapes();
    unit.compound->addChildShape(member.local, member.shape.get());
    unit.members.push_back(slot);
    unit.shapeDirty = true;
    structureDirty = true;
  }

  void Detach(int slot) {
    Member& member = *members[slot];
    if (member.unit < 0) return;
    Unit& unit = *units[member.unit];
    // Bullet moves the last child into the freed index; mirror it.
    unit.compound->removeChildShapeByIndex(member.child);
    unit.members[member.child] = unit.members.back();
    members[unit.members[member.child]]->child = member.child;
    unit.members.pop_back();
    unit.shapeDirty = true;
    if (unit.members.empty()) {
      if (unit.inWorld && unit.body < 0) RemoveFromWorld(unit);
      if (unit.body < 0) {
        unit.anchor = nullptr;
        unit.anchorObject = nullptr;
      }
    }
    member.unit = member.child = -1;
    structureDirty = true;
  }

  void BuildShape(Member& member) {
    const ColliderShape& d = member.described;
    const glm::vec3 s = glm::abs(member.scale);
    switch (d.kind) {
      case ColliderShape::Kind::Box:
        member.shape = std::make_unique<btBoxShape>(Bt(glm::abs(d.size) * s * 0.5f));
        break;
      case ColliderShape::Kind::Sphere:
        member.shape = std::make_unique<btSphereShape>(std::abs(d.radius) *
                                                       std::max({s.x, s.y, s.z}));
        break;
      case ColliderShape::Kind::Capsule: {
        const int axis = std::clamp(d.direction, 0, 2);
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float radius = std::abs(d.radius) * across;
        // Bullet's capsule height leaves out the two caps.
        const float cylinder = std::max(0.0f, std::abs(d.height) * s[axis] - 2 * radius);
        if (axis == 0) member.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        if (axis == 1) member.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        if (axis == 2) member.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        break;
      }
    }
  }

  bool Listens(const SceneObject& object) const {
    for (const auto& component : object.components()) {
      if (component->type().hooks & kHookTriggerEnter) return true;
    }
    return false;
  }

  // Field edits: layer, trigger flag, shape, scale, listeners. Moves are handled by SyncUnits.
  void PollFields() {
    toReplace.clear();
    listeners = 0;
    for (size_t slot = 0; slot < members.size(); ++slot) {
      Member& member = *members[slot];
      if (member.unit < 0) continue;
      const SceneObject& object = member.collider->gameObject();
      member.listens = Listens(object);
      listeners += member.listens;
      bool regroup = object.layer != member.layer || member.collider->isTrigger != member.trigger ||
                     member.collider->Shape() != member.described;
      const Transform& transform = member.collider->transform();
      if (transform.version() != member.polledVersion) {
        member.polledVersion = transform.version();
        if (transform.lossyScale() != member.scale) regroup = true;
      }
      if (regroup) toReplace.push_back(static_cast<int>(slot));
    }
    for (int slot : toReplace) Refresh(slot);
  }

  // Takes a member out and puts it back with its current fields.
  void Refresh(int slot) {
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

  void RemoveFromWorld(Unit& unit) {
    if (!unit.inWorld) return;
    if (unit.body >= 0) {
      world.removeRigidBody(bodies[unit.body]->rigid.get());
    } else {
      world.removeCollisionObject(unit.object);
    }
    unit.inWorld = false;
  }

  void AddToWorld(Unit& unit) {
    const int group = static_cast<int>(1u << unit.layer);
    const int mask = static_cast<int>(Layers::CollisionMask(unit.layer));
    if (unit.body >= 0) {
      btRigidBody& rigid = *bodies[unit.body]->rigid;
      // Added as non-static so the world keeps it among the bodies it moves, also while it is
      // kinematic (mass 0 marks it static).
      rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
      world.addRigidBody(&rigid, group, mask);
      ApplyBodyFields(*bodies[unit.body], true);
    } else {
      world.addCollisionObject(unit.object, group, mask);
    }
    unit.inWorld = true;
  }

  // The unit's collision object takes its current members (or leaves the world with none).
  void RebuildUnit(int index) {
    Unit& unit = *units[index];
    unit.shapeDirty = false;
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
                                     (unit.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                                                   : 0));
    }
    unit.object->setUserPointer(&unit);
    if (unit.body >= 0 && unit.trigger) {
      unit.object->setCollisionFlags(unit.object->getCollisionFlags() |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    AddToWorld(unit);
  }

  btTransform UnitPose(const Unit& unit) const {
    return unit.single() ? unit.frame * members[unit.members[0]]->local : unit.frame;
  }

  // Brings every unit to where its transforms are now.
  void SyncUnits() {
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
  void Sync() {
    const uint64_t frame = Engine::Exists() ? Engine::Get().time.frameCount() : 0;
    if (frame != polledFrame || steps != polledSteps) {
      polledFrame = frame;
      polledSteps = steps;
      PollFields();
      structureDirty = true;
    }
    SyncMoves();
  }

  void SyncMoves() {
    if (bodyBoundsStale) {
      bodyBoundsStale = false;
      world.updateAabbs();  // only awake objects: bounds as they stand after the step
    }
    if (!structureDirty && Transform::changeCount() == seenChanges) return;
    SyncUnits();
    structureDirty = false;
    seenChanges = Transform::changeCount();
  }

  // --- queries ---

  // Calls visit(member) for every member that a walk of the broad phase reaches, on a unit whose
  // layer is in the mask. `walkTree(tree, collide)` walks one layer's tree; for a unit of several
  // members, `walkUnit(unit, collide)` walks the unit's own tree of members.
  template <class Visit, class WalkTree, class WalkUnit>
  void ForEachMember(uint32_t mask, Visit& visit, WalkTree&& walkTree, WalkUnit& walkUnit) {
    struct Inner : btDbvt::ICollide {
      Impl* impl;
      Unit* unit;
      Visit* visit;
      void Process(const btDbvtNode* leaf) override {
        (*visit)(impl->members[unit->members[leaf->dataAsInt]].get());
      }
    };
    struct Outer : btDbvt::ICollide {
      Impl* impl;
      uint32_t mask;
      Visit* visit;
      WalkUnit* walkUnit;
      void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        Unit* unit = static_cast<Unit*>(object->getUserPointer());
        if ((mask & (1u << unit->layer)) == 0) return;
        if (unit->single()) {
          (*visit)(impl->members[unit->members[0]].get());
          return;
        }
        Inner inner;
        inner.impl = impl;
        inner.unit = unit;
        inner.visit = visit;
        (*walkUnit)(*unit, inner);
      }
    };
    Outer outer;
    outer.impl = this;
    outer.mask = mask;
    outer.visit = &visit;
    outer.walkUnit = &walkUnit;
    for (uint32_t left = broadphase.treesIn(mask); left != 0; left &= left - 1) {
      walkTree(broadphase.trees()[std::countr_zero(left)], outer);
    }
  }

  // Calls visit(member) for every member whose bounds meet the world box.
  template <class Visit>
  void ForEachCandidate(const btVector3& boxMin, const btVector3& boxMax, uint32_t mask,
                        Visit&& visit) {
    auto walkUnit = [&](const Unit& unit, btDbvt::ICollide& collide) {
      // The box in the unit's frame, as the bounds of its turned extents.
      const btVector3 half = (boxMax - boxMin) * 0.5f;
      const btVector3 extent = unit.frame.getBasis().transpose().absolute() * half;
      const btVector3 mid = unit.frame.invXform((boxMin + boxMax) * 0.5f);
      const btDbvt* tree = unit.compound->getDynamicAabbTree();
      tree->collideTVNoStackAlloc(tree->m_root, btDbvtVolume::FromMM(mid - extent, mid + extent),
                                  stackInner, collide);
    };
    const btDbvtVolume volume = btDbvtVolume::FromMM(boxMin, boxMax);
    ForEachMember(
        mask, visit,
        [&](const btDbvt& tree, btDbvt::ICollide& collide) {
          tree.collideTVNoStackAlloc(tree.m_root, volume, stackOuter, collide);
        },
        walkUnit);
  }

  btTransform WorldOf(const Member& member) const {
    return units[member.unit]->frame * member.local;
  }

  // The capsule's segment in world space.
  void Segment(const Member& member, const btTransform& pose, btVector3& a, btVector3& b) const {
    const auto* capsule = static_cast<const btCapsuleShape*>(member.shape.get());
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    a = pose * (-axis);
    b = pose * axis;
  }

  bool SphereOverlaps(const Member& member, const btVector3& centre, btScalar radius) const {
    const btTransform pose = WorldOf(member);
    switch (member.described.kind) {
      case ColliderShape::Kind::Sphere: {
        const btScalar r = static_cast<const btSphereShape*>(member.shape.get())->getRadius();
        return (centre - pose.getOrigin()).length2() <= (r + radius) * (r + radius);
      }
      case ColliderShape::Kind::Capsule: {
        btVector3 a, b;
        Segment(member, pose, a, b);
        const btScalar r = static_cast<const btCapsuleShape*>(member.shape.get())->getRadius();
        return (centre - ClosestOnSegment(centre, a, b)).length2() <= (r + radius) * (r + radius);
      }
      case ColliderShape::Kind::Box: {
        const btVector3 half =
            static_cast<const btBoxShape*>(member.shape.get())->getHalfExtentsWithMargin();
        const btVector3 q = pose.invXform(centre);
        const btVector3 nearest(std::clamp(q.x(), -half.x(), half.x()),
                                std::clamp(q.y(), -half.y(), half.y()),
                                std::clamp(q.z(), -half.z(), half.z()));
        return (q - nearest).length2() <= radius * radius;
      }
    }
    return false;
  }

  bool MembersOverlap(const Member& a, const Member& b) const {
    if (a.described.kind == ColliderShape::Kind::Sphere) {
      return SphereOverlaps(b, WorldOf(a).getOrigin(),
                            static_cast<const btSphereShape*>(a.shape.get())->getRadius());
    }
    if (b.described.kind == ColliderShape::Kind::Sphere) return MembersOverlap(b, a);
    btGjkEpaSolver2::sResults result;
    const btTransform poseA = WorldOf(a), poseB = WorldOf(b);
    // Distance works on the shapes without their margins (a capsule's margin is its radius).
    if (!btGjkEpaSolver2::Distance(a.shape.get(), poseA, b.shape.get(), poseB,
                                   poseB.getOrigin() - poseA.getOrigin(), result)) {
      return true;
    }
    return result.distance <= a.shape->getMargin() + b.shape->getMargin();
  }

  // Where the ray (unit direction) enters the member, if it starts outside it.
  bool RayMember(const Member& member, const btVector3& origin, const btVector3& dir,
                 btScalar& t, btVector3& normal) const {
    const btTransform pose = WorldOf(member);
    switch (member.described.kind) {
      case ColliderShape::Kind::Sphere: {
        const btScalar r = static_cast<const btSphereShape*>(member.shape.get())->getRadius();
        if (!RaySphere(origin, dir, pose.getOrigin(), r, t)) return false;
        normal = (origin + dir * t - pose.getOrigin()).normalized();
        return true;
      }
      case ColliderShape::Kind::Capsule: {
        btVector3 a, b;
        Segment(member, pose, a, b);
        const btScalar r = static_cast<const btCapsuleShape*>(member.shape.get())->getRadius();
        if ((origin - ClosestOnSegment(origin, a, b)).length2() <= r * r) return false;
        bool found = false;
        btScalar best = BT_LARGE_FLOAT;
        // The side: a cylinder about the segment, kept between the two caps.
        const btVector3 axis = b - a;
        const btScalar axisLength2 = axis.length2();
        if (axisLength2 > 0) {
          const btVector3 m = origin - a;
          const btScalar md = m.dot(axis), nd = dir.dot(axis);
          const btScalar qa = axisLength2 - nd * nd;
          const btScalar qb = axisLength2 * m.dot(dir) - nd * md;
          const btScalar qc = axisLength2 * (m.length2() - r * r) - md * md;
          const btScalar disc = qb * qb - qa * qc;
          if (qa > 1e-12f && disc >= 0) {
            const btScalar hit = (-qb - std::sqrt(disc)) / qa;
            const btScalar along = md + hit * nd;
            if (hit >= 0 && along >= 0 && along <= axisLength2) {
              best = hit;
              found = true;
            }
          }
        }
        for (const btVector3& cap : {a, b}) {
          btScalar hit;
          if (RaySphere(origin, dir, cap, r, hit) && hit < best) {
            best = hit;
            found = true;
          }
        }
        if (!found) return false;
        t = best;
        const btVector3 point = origin + dir * t;
        normal = (point - ClosestOnSegment(point, a, b)).normalized();
        return true;
      }
      case ColliderShape::Kind::Box: {
        const btVector3 half =
            static_cast<const btBoxShape*>(member.shape.get())->getHalfExtentsWithMargin();
        const btVector3 o = pose.invXform(origin);
        const btVector3 d = pose.getBasis().transpose() * dir;
        btScalar enter = 0, leave = BT_LARGE_FLOAT;
        int enterAxis = -1;
        for (int i = 0; i < 3; ++i) {
          if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
          }
          btScalar t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
          if (t0 > t1) std::swap(t0, t1);
          if (t0 > enter) {
            enter = t0;
            enterAxis = i;
          }
          leave = std::min(leave, t1);
          if (enter > leave) return false;
        }
        if (enterAxis < 0) return false;  // starts inside
        btVector3 localNormal(0, 0, 0);
        localNormal[enterAxis] = d[enterAxis] > 0 ? -1 : 1;
        t = enter;
        normal = pose.getBasis() * localNormal;
        return true;
      }
    }
    return false;
  }

  // Calls visit(member) for every member whose bounds the segment from..to passes through.
  template <class Visit>
  void ForEachOnRay(const btVector3& from, const btVector3& to, uint32_t mask, Visit&& visit) {
    auto walkUnit = [&](const Unit& unit, btDbvt::ICollide& collide) {
      const btTransform toLocal = unit.frame.inverse();
      RayThrough(*unit.compound->getDynamicAabbTree(), toLocal * from, toLocal * to, stackInner,
                 collide);
    };
    ForEachMember(
        mask, visit,
        [&](const btDbvt& tree, btDbvt::ICollide& collide) {
          RayThrough(tree, from, to, stackOuter, collide);
        },
        walkUnit);
  }

  void RayThrough(const btDbvt& tree, const btVector3& from, const btVector3& to,
                  btAlignedObjectArray<const btDbvtNode*>& stack, btDbvt::ICollide& policy) {
    if (tree.m_root == nullptr) return;
    btVector3 dir = to - from;
    const btScalar length = dir.length();
    if (length <= 0) return;
    dir /= length;
    const btVector3 inverse(dir.x() == 0 ? BT_LARGE_FLOAT : 1 / dir.x(),
                            dir.y() == 0 ? BT_LARGE_FLOAT : 1 / dir.y(),
                            dir.z() == 0 ? BT_LARGE_FLOAT : 1 / dir.z());
    unsigned signs[3] = {inverse.x() < 0, inverse.y() < 0, inverse.z() < 0};
    const btVector3 zero(0, 0, 0);
    tree.rayTestInternal(tree.m_root, from, to, inverse, signs, length, zero, zero, stack,
                         policy);
  }

  // --- bodies ---

  void ApplyBodyFields(Body& body, bool force) {
    Rigidbody& component = *body.component;
    btRigidBody& rigid = *body.rigid;
    if (force || component.isKinematic != body.kinematic || component.mass != body.mass) {
      body.kinematic = component.isKinematic;
      body.mass = component.mass;
      const btScalar mass = body.kinematic ? 0 : std::max(component.mass, 1e-4f);
      btVector3 inertia(0, 0, 0);
      if (mass > 0) rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
      rigid.setMassProps(mass, inertia);
      rigid.updateInertiaTensor();
      int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
      if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      rigid.setCollisionFlags(flags);
      if (body.kinematic) {
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.forceActivationState(DISABLE_DEACTIVATION);
      } else {
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0);
      }
      force = true;
    }
    if (force || component.useGravity != body.useGravity) {
      body.useGravity = component.useGravity;
      rigid.setGravity(body.useGravity ? Bt(owner.gravity) : btVector3(0, 0, 0));
      rigid.activate();
    }
    rigid.setDamping(std::clamp(component.drag, 0.0f, 1.0f),
                     std::clamp(component.angularDrag, 0.0f, 1.0f));
  }

  void PrepareStep() {
    const bool gravityChanged = owner.gravity != appliedGravity;
    if (gravityChanged) {
      appliedGravity = owner.gravity;
      world.setGravity(Bt(owner.gravity));
    }
    for (auto& body : bodies) {
      if (body->component == nullptr) continue;
      Rigidbody& component = *body->component;
      const Unit& unit = *units[body->unit];
      if (!unit.inWorld) {
        component._force = component._impulse = glm::vec3(0);
        continue;
      }
      ApplyBodyFields(*body, gravityChanged);
      if (!body->kinematic && (component._force != glm::vec3(0) ||
                               component._impulse != glm::vec3(0))) {
        body->rigid->activate();
        body->rigid->applyCentralForce(Bt(component._force));
        body->rigid->applyCentralImpulse(Bt(component._impulse));
      }
      component._force = component._impulse = glm::vec3(0);
    }
    for (size_t j = 0; j < joints.size(); ++j) {
      if (joints[j]->component != nullptr && !joints[j]->constraint) MakeJoint(*joints[j]);
    }
  }

  void MakeJoint(Joint& joint) {
    ConeTwistJoint& component = *joint.component;
    const auto* own = component.gameObject().GetComponent<Rigidbody>();
    const Rigidbody* other = component.connectedBody.Get();
    if (own == nullptr || other == nullptr || own->_slot < 0 || other->_slot < 0) return;
    Body& a = *bodies[own->_slot];
    Body& b = *bodies[other->_slot];
    if (!units[a.unit]->inWorld || !units[b.unit]->inWorld) return;
    const Transform& transform = component.transform();
    const glm::vec3 twist = Math::Normalized(component.axis);
    glm::vec3 swing = Math::Normalized(component.swingAxis - twist * glm::dot(component.swingAxis, twist));
    if (twist == glm::vec3(0) || swing == glm::vec3(0)) {
      Log::Error("ConeTwistJoint on \"" + component.gameObject().name +
                 "\": axis and swingAxis must be non-zero and not parallel");
      joint.component = nullptr;  // never retried; re-enabling tries again
      return;
    }
    const glm::vec3 third = glm::cross(twist, swing);
    const btMatrix3x3 localBasis(twist.x, swing.x, third.x, twist.y, swing.y, third.y, twist.z,
                                 swing.z, third.z);
    const btTransform jointWorld(btMatrix3x3(Bt(transform.rotation())) * localBasis,
                                 Bt(transform.TransformPoint(component.anchor)));
    const btTransform frameA = a.rigid->getWorldTransform().inverse() * jointWorld;
    const btTransform frameB = b.rigid->getWorldTransform().inverse() * jointWorld;
    joint.constraint = std::make_unique<btConeTwistConstraint>(*a.rigid, *b.rigid, frameA, frameB);
    joint.constraint->setLimit(glm::radians(component.swing1Limit),
                               glm::radians(component.swing2Limit),
                               glm::radians(component.twistLimit));
    joint.bodyA = own->_slot;
    joint.bodyB = other->_slot;
    world.addConstraint(joint.constraint.get(), true);
  }

  void DropJointsOf(int bodySlot) {
    for (auto& joint : joints) {
      if (joint->constraint && (joint->bodyA == bodySlot || joint->bodyB == bodySlot)) {
        world.removeConstraint(joint->constraint.get());
        joint->constraint.reset();
      }
    }
  }

  // Dynamic bodies move their transforms, parents before children so a child's write is last.
  void WriteBack() {
    awake.clear();
    for (size_t i = 0; i < bodies.size(); ++i) {
      Body& body = *bodies[i];
      if (body.component == nullptr || body.kinematic || !units[body.unit]->inWorld) continue;
      if (!body.rigid->isActive()) continue;
      int depth = 0;
      for (const Transform* t = body.component->transform().parent(); t; t = t->parent()) ++depth;
      body.depth = depth;
      awake.push_back(static_cast<int>(i));
    }
    std::sort(awake.begin(), awake.end(), [this](int a, int b) {
      return bodies[a]->depth != bodies[b]->depth ? bodies[a]->depth < bodies[b]->depth : a < b;
    });
    for (int i : awake) {
      Body& body = *bodies[i];
      Unit& unit = *units[body.unit];
      btTransform pose = body.rigid->getWorldTransform();
      if (unit.single()) pose = pose * members[unit.members[0]]->local.inverse();
      unit.frame = pose;
      Transform& transform = body.component->transform();
      transform.SetPositionAndRotation(Glm(pose.getOrigin()), Glm(pose.getRotation()));
      body.version = transform.version();
    }
  }

  // --- trigger contacts ---

  void FindPairs() {
    pairs.clear();
    for (size_t slot = 0; slot < members.size(); ++slot) {
      Member& probe = *members[slot];
      if (probe.unit < 0 || !probe.listens) continue;
      btVector3 boxMin, boxMax;
      probe.shape->getAabb(WorldOf(probe), boxMin, boxMax);
      const uint32_t mask = Layers::CollisionMask(probe.layer);
      ForEachCandidate(boxMin, boxMax, mask, [&](Member* other) {
        if (other == &probe || (!probe.trigger && !other->trigger)) return;
        if (!Layers::Collides(other->layer, probe.layer)) return;
        if (!MembersOverlap(probe, *other)) return;
        const int otherSlot = other->collider->_slot;
        if (probe.id < other->id) {
          pairs.push_back({probe.id, other->id, static_cast<int>(slot), otherSlot});
        } else {
          pairs.push_back({other->id, probe.id, otherSlot, static_cast<int>(slot)});
        }
      });
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  }

  Collider* Resolve(int slot, uint64_t id) const {
    if (slot < 0 || slot >= static_cast<int>(members.size())) return nullptr;
    const Member& member = *members[slot];
    return member.id == id && member.unit >= 0 ? member.collider : nullptr;
  }

  static void Notify(Collider& receiver, Collider& other) {
    SceneObject& object = receiver.gameObject();
    const size_t count = object.components().size();
    for (size_t i = 0; i < count && i < object.components().size(); ++i) {
      Component* component = object.components()[i].get();
      if (component->isActiveAndEnabled()) component->OnTriggerEnter(other);
    }
  }

  void Deliver() {
    // Walk both sorted lists: a pair in this step's list and not the last one just started.
    size_t old = 0;
    for (const Pair& pair : pairs) {
      while (old < previousPairs.size() && previousPairs[old] < pair) ++old;
      if (old < previousPairs.size() && previousPairs[old] == pair) continue;
      Collider* lo = Resolve(pair.loSlot, pair.lo);
      Collider* hi = Resolve(pair.hiSlot, pair.hi);
      if (lo == nullptr || hi == nullptr) continue;
      // The trigger's object hears first.
      if (!lo->isTrigger && hi->isTrigger) std::swap(lo, hi);
      const Ref<Collider> loRef(lo), hiRef(hi);
      Notify(*lo, *hi);
      if (loRef && hiRef && hi->isActiveAndEnabled()) Notify(*hi, *lo);
    }
    std::swap(pairs, previousPairs);
    pairs.clear();
  }
};

PhysicsWorld::PhysicsWorld() {
  static const bool counting = [] {
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    // Seconds a body must stay below its sleeping thresholds before it sleeps (Bullet's 2 s
    // keeps a field of ragdolls busy long after it looks still).
    gDeactivationTime = 0.8f;
    return true;
  }();
  (void)counting;
  _impl = std::make_unique<Impl>(*this);
}

PhysicsWorld::~PhysicsWorld() {
  if (Engine::Exists()) Engine::Get().RemoveSystem(*this);
  _impl.reset();
}

PhysicsWorld* PhysicsWorld::Of(const Component& component) {
  PhysicsWorld* world = component.engine().FindSystem<PhysicsWorld>();
  if (world == nullptr) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      Log::Warning("Physics: \"" + component.gameObject().name +
                   "\" has a physics component but the engine has no PhysicsWorld; physics "
                   "components do nothing unless one is added before they are enabled");
    }
  }
  return world;
}

uint64_t PhysicsWorld::BulletAllocations() {
  return gBulletAllocations.load(std::memory_order_relaxed);
}

int PhysicsWorld::colliderCount() const {
  int count = 0;
  for (const auto& member : _impl->members) count += member->unit >= 0;
  return count;
}

int PhysicsWorld::unitCount() const {
  int count = 0;
  for (const auto& unit : _impl->units) count += unit->inWorld;
  return count;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  Impl& impl = *_impl;
  if (collider._world == nullptr) {
    int slot;
    if (!impl.freeMembers.empty()) {
      slot = impl.freeMembers.back();
      impl.freeMembers.pop_back();
    } else {
      slot = static_cast<int>(impl.members.size());
      impl.members.push_back(std::make_unique<Impl::Member>());
    }
    Impl::Member& member = *impl.members[slot];
    member = Impl::Member{};
    member.collider = &collider;
    member.id = impl.nextId++;
    collider._world = this;
    collider._slot = slot;
  }
  Impl::Member& member = *impl.members[collider._slot];
  member.listens = impl.Listens(collider.gameObject());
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
  member.id = 0;
  impl.freeMembers.push_back(collider._slot);
  collider._slot = -1;
  collider._world = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& component) {
  Impl& impl = *_impl;
  if (component._slot >= 0) return;
  int slot;
  if (!impl.freeBodies.empty()) {
    slot = impl.freeBodies.back();
    impl.freeBodies.pop_back();
  } else {
    slot = static_cast<int>(impl.bodies.size());
    impl.bodies.push_back(std::make_unique<Impl::Body>());
  }
  Impl::Body& body = *impl.bodies[slot];
  body.component = &component;
  body.version = component.transform().version();
  if (!body.rigid) {
    body.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, body.empty.get());
    body.rigid = std::make_unique<btRigidBody>(info);
    // Ragdolls settle into small jitters; these let them sleep soon after they come to rest.
    body.rigid->setSleepingThresholds(1.6f, 2.5f);
    // No gyroscopic term: props and bones spin slowly, and it costs a matrix solve per body.
    body.rigid->setFlags(0);
  }
  body.unit = impl.FreeUnit();
  Impl::Unit& unit = *impl.units[body.unit];
  unit.body = slot;
  unit.anchor = &component.transform();
  unit.frame = Pose(component.transform());
  unit.object = body.rigid.get();
  unit.layer = component.gameObject().layer;
  body.rigid->setWorldTransform(unit.frame);
  body.rigid->setLinearVelocity(btVector3(0, 0, 0));
  body.rigid->setAngularVelocity(btVector3(0, 0, 0));
  body.rigid->clearForces();
  component._world = this;
  component._slot = slot;
  // The colliders of its own object now belong to the body.
  std::vector<Collider*> own;
  component.gameObject().GetComponents<Collider>(own);
  for (Collider* collider : own) {
    if (collider->_slot >= 0 && impl.members[collider->_slot]->unit >= 0) {
      impl.Refresh(collider->_slot);
    }
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& component) {
  Impl& impl = *_impl;
  if (component._slot < 0) return;
  const int slot = component._slot;
  Impl::Body& body = *impl.bodies[slot];
  Impl::Unit& unit = *impl.units[body.unit];
  impl.DropJointsOf(slot);
  impl.RemoveFromWorld(unit);
  std::vector<int> left = unit.members;
  for (int member : left) impl.Detach(member);
  unit.body = -1;
  unit.anchor = nullptr;
  unit.object = nullptr;
  unit.trigger = false;
  body.component = nullptr;
  body.unit = -1;
  component._slot = -1;
  component._world = nullptr;
  component._force = component._impulse = glm::vec3(0);
  impl.freeBodies.push_back(slot);
  // Its colliders go back among the static ones, as the object's other colliders are.
  for (int member : left) impl.Attach(member);
}

void PhysicsWorld::AddJoint(ConeTwistJoint& component) {
  Impl& impl = *_impl;
  if (component._slot >= 0) return;
  int slot;
  if (!impl.freeJoints.empty()) {
    slot = impl.freeJoints.back();
    impl.freeJoints.pop_back();
  } else {
    slot = static_cast<int>(impl.joints.size());
    impl.joints.push_back(std::make_unique<Impl::Joint>());
  }
  impl.joints[slot]->component = &component;
  component._slot = slot;
  component._world = this;
}

void PhysicsWorld::RemoveJoint(ConeTwistJoint& component) {
  Impl& impl = *_impl;
  if (component._slot < 0) return;
  Impl::Joint& joint = *impl.joints[component._slot];
  if (joint.constraint) impl.world.removeConstraint(joint.constraint.get());
  joint.constraint.reset();
  joint.component = nullptr;
  impl.freeJoints.push_back(component._slot);
  component._slot = -1;
  component._world = nullptr;
}

glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body, bool angular) const {
  if (body._slot < 0) return glm::vec3(0);
  const btRigidBody& rigid = *_impl->bodies[body._slot]->rigid;
  return Glm(angular ? rigid.getAngularVelocity() : rigid.getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, const glm::vec3& velocity) {
  if (body._slot < 0) return;
  btRigidBody& rigid = *_impl->bodies[body._slot]->rigid;
  rigid.setLinearVelocity(Bt(velocity));
  rigid.activate();
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
  if (body._slot < 0) return false;
  return _impl->bodies[body._slot]->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeBody(Rigidbody& body) {
  if (body._slot >= 0) _impl->bodies[body._slot]->rigid->activate(true);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask) {
  Impl& impl = *_impl;
  const glm::vec3 dir = Math::Normalized(direction);
  if (dir == glm::vec3(0) || !(maxDistance > 0)) return false;
  impl.Sync();
  // An endless ray ends where the world's bounds end, which keeps hit distances precise.
  float length = maxDistance;
  if (!std::isfinite(length)) {
    length = 1;
    btVector3 lo, hi;
    impl.broadphase.getBroadphaseAabb(lo, hi);
    for (int corner = 0; corner < 8; ++corner) {
      const btVector3 p(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(),
                        corner & 4 ? hi.z() : lo.z());
      length = std::max(length, static_cast<float>((p - Bt(origin)).length()) + 1);
    }
  }
  const btVector3 from = Bt(origin), unit = Bt(dir), to = from + unit * length;
  Impl::Member* best = nullptr;
  btScalar bestT = length;
  btVector3 bestNormal(0, 0, 0);
  impl.ForEachOnRay(from, to, mask.value, [&](Impl::Member* member) {
    if (!mask.Contains(member->layer)) return;
    btScalar t;
    btVector3 normal;
    if (impl.RayMember(*member, from, unit, t, normal) && t <= bestT &&
        (best == nullptr || t < bestT || member->id < best->id)) {
      best = member;
      bestT = t;
      bestNormal = normal;
    }
  });
  if (best == nullptr) return false;
  hit.distance = bestT;
  hit.point = origin + dir * bestT;
  hit.normal = Glm(bestNormal);
  hit.collider = best->collider;
  hit.gameObject = &best->collider->gameObject();
  return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius,
                                std::vector<Collider*>& results, LayerMask mask) {
  Impl& impl = *_impl;
  results.clear();
  if (!(radius >= 0)) return 0;
  impl.Sync();
  const uint32_t stamp = ++impl.stamp;
  const btVector3 c = Bt(centre), extent(radius, radius, radius);
  impl.ForEachCandidate(c - extent, c + extent, mask.value, [&](Impl::Member* member) {
    if (member->stamp == stamp || !mask.Contains(member->layer)) return;
    if (!impl.SphereOverlaps(*member, c, radius)) return;
    member->stamp = stamp;
    results.push_back(member->collider);
  });
  return static_cast<int>(results.size());
}

void PhysicsWorld::SimulatePhysics(float step) {
  Impl& impl = *_impl;
  impl.Sync();
  impl.PrepareStep();
  // The engine owns the accumulator: exactly one fixed step, no sub-steps of Bullet's own.
  impl.world.stepSimulation(step, 0, step);
  impl.WriteBack();
  ++impl.steps;
  // Bullet leaves bodies' bounds where the step began; they are brought up to date before the
  // next query or contact pass, and not at all when none comes before the next step.
  impl.bodyBoundsStale = !impl.awake.empty();
  if (impl.listeners > 0) {
    impl.SyncMoves();
    impl.FindPairs();
  } else {
    impl.pairs.clear();
  }
}

void PhysicsWorld::DeliverPhysicsEvents() { _impl->Deliver(); }

}  // namespace sf
