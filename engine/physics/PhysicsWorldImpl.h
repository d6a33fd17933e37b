#pragma once
// The private state of PhysicsWorld, shared by the files that implement it:
//   PhysicsWorld.cpp          set-up, the step, counts
//   PhysicsWorldUnits.cpp     colliders and the broad-phase entries (units) they form
//   PhysicsWorldSync.cpp      bringing units to where their transforms are
//   PhysicsWorldQueries.cpp   Raycast, OverlapSphere and the exact shape tests
//   PhysicsWorldTriggers.cpp  trigger contacts after each step
//   PhysicsWorldBodies.cpp    rigid bodies: fields, forces, writing poses back
//   PhysicsWorldJoints.cpp    cone-twist joints
// Only these files include it; Bullet stays out of the public headers.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/InPlace.h"
#include "engine/physics/IslandSolverWorld.h"
#include "engine/physics/LayerBroadphase.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SwingTwistConstraint.h"

namespace sf {

inline btVector3 Bt(const glm::vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion Bt(const glm::quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::vec3 Glm(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}
inline glm::quat Glm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Transform& transform) {
  return btTransform(Bt(transform.rotation()), Bt(transform.position()));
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
struct MovingPairDispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  static bool Dynamic(const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); }
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    const bool moving = (Dynamic(a) && a->isActive()) || (Dynamic(b) && b->isActive()) ||
                        (a->isKinematicObject() && Dynamic(b)) ||
                        (b->isKinematicObject() && Dynamic(a));
    return moving && btCollisionDispatcher::needsCollision(a, b);
  }
};

// A set of slot indices, walked in increasing order. The per-step passes walk these instead of
// every slot: the room reserved for ragdolls leaves thousands of slots unused, and visiting each
// one costs a cache miss. The walk reads the set as it goes, so a slot added past the current one
// during the walk is still visited, as a walk over all slots would.
class SlotSet {
 public:
  void Insert(int slot) {
    const size_t word = static_cast<size_t>(slot) >> 6;
    if (word >= _words.size()) _words.resize(word + 1, 0);
    _words[word] |= uint64_t{1} << (slot & 63);
  }
  void Erase(int slot) {
    const size_t word = static_cast<size_t>(slot) >> 6;
    if (word < _words.size()) _words[word] &= ~(uint64_t{1} << (slot & 63));
  }
  void Reserve(int slots) { _words.reserve((static_cast<size_t>(slots) + 63) >> 6); }
  // The first slot in the set at `from` or past it, or -1.
  int Next(int from) const {
    size_t word = static_cast<size_t>(from) >> 6;
    if (word >= _words.size()) return -1;
    uint64_t bits = _words[word] & (~uint64_t{0} << (from & 63));
    while (bits == 0) {
      if (++word >= _words.size()) return -1;
      bits = _words[word];
    }
    return static_cast<int>(word * 64 + static_cast<size_t>(std::countr_zero(bits)));
  }
  template <class Visit>
  void ForEach(Visit&& visit) const {
    ForEachBelow(std::numeric_limits<int>::max(), visit);
  }
  // The slots below `end`, in order. The same walk as Next(slot + 1) after each visit (the word
  // is read again after every visit, so a slot the visit adds past it is visited too), without
  // finding the word again for every slot.
  template <class Visit>
  void ForEachBelow(int end, Visit&& visit) const {
    for (size_t word = 0; word < _words.size(); ++word) {
      uint64_t bits = _words[word];
      while (bits != 0) {
        const int bit = std::countr_zero(bits);
        const int slot = static_cast<int>(word * 64) + bit;
        if (slot >= end) return;
        visit(slot);
        bits = bit == 63 ? 0 : _words[word] & (~uint64_t{0} << (bit + 1));
      }
    }
  }

 private:
  std::vector<uint64_t> _words;
};

// A unit's compound. The sync moves many of its children at once (the holders on a walking
// monster's bones) and then sets the compound's bounds from the bounds it kept for each child,
// instead of Bullet's recalculateLocalAabb asking every child's shape again.
struct UnitCompound : btCompoundShape {
  using btCompoundShape::btCompoundShape;
  void SetLocalBounds(const btVector3& lo, const btVector3& hi) {
    m_localAabbMin = lo;
    m_localAabbMax = hi;
  }
  int childRoom() const { return m_children.capacity(); }
  // With no children left: frees the child list and makes one with room for `children`.
  void ResetChildRoom(int children) {
    m_children.clear();
    m_children.reserve(children);
  }
};

struct PhysicsWorld::Impl {
  static constexpr std::size_t kShapeBytes =
      std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
                sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)});
  // One registered collider. The slot lives as long as the component, so enabling and
  // disabling again reuses its shape.
  struct Member {
    // First what the per-step passes read of every member (the field poll and the sync), so
    // each looks at as few cache lines of it as it can.
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's object's, kept so the sync reads it directly
    uint32_t version = 0;
    uint32_t polledVersion = 0;  // scale is read again only when the transform changed
    // How many components its object had when `listens` was worked out. Components are only
    // ever added to an object, so the answer holds while the count stays.
    size_t componentsSeen = ~size_t{0};
    int layer = 0;
    bool trigger = false;
    bool listens = false;  // a component on its object wants OnTriggerEnter
    bool offset = false;   // `local` is not the identity (a body's collider off its centre)
    int unit = -1;         // -1: not in the world (disabled)
    int child = -1;        // its index in the unit's compound
    glm::vec3 scale{0};
    ColliderShape described;
    // What `local` was last worked out from, for a member on its unit's anchor or directly
    // under it: while these and the anchor's scale stay, a move of the anchor leaves `local`
    // as it is, and the member's world pose is not read at all.
    const Transform* placedUnder =
        nullptr;  // the anchor it was worked out under; nullptr: work it out
    btTransform local = btTransform::getIdentity();  // in its unit's frame
    // The shape's bounds at `local`, as its compound's child has them: kept wherever `local`
    // is set, so the compound's bounds are the union of these.
    btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
    glm::vec3 placedPosition{0}, placedScale{1};
    glm::quat placedRotation{1, 0, 0, 0};
    uint64_t id = 0;
    uint32_t stamp = 0;  // the last query that reported it
    InPlace<btConvexShape, kShapeBytes> shape;  // rebuilt for a new size without allocating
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
    std::unique_ptr<UnitCompound> compound;
    std::unique_ptr<btCollisionObject> ownObject;  // static units; bodies use their rigid body
    btCollisionObject* object = nullptr;
    std::vector<int> members;                        // by child index
    btTransform frame = btTransform::getIdentity();  // the anchor's pose
    uint32_t anchorVersion = 0;
    glm::vec3 anchorScale{1};  // the anchor's scale when its members' places were worked out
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
    float drag = -1, angularDrag = -1;  // as last applied
    uint32_t version = 0;
    int firstJoint = -1;  // the made joints linking it, chained through Joint::nextOf
  };
  struct Joint {
    ConeTwistJoint* component = nullptr;
    // Made again in place each time both bodies enter the world (a released ragdoll).
    InPlace<SwingTwistConstraint, sizeof(SwingTwistConstraint)> constraint;
    int bodyA = -1, bodyB = -1;
    // The next made joint linking bodyA (nextOf[0]) and bodyB (nextOf[1]), or -1.
    int nextOf[2] = {-1, -1};
    // In Bullet's world: only while both bodies are. A made joint leaves it with either body
    // (a frozen corpse's bones, a body whose colliders were switched off) and comes back, as it
    // was made, when both are in again.
    bool simulated = false;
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
  MovingPairDispatcher dispatcher{&configuration};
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
  int unitsInUseBelow = 0;  // every unit with a lower index is in use
  // Every unit at this index or past it is unused. Units are taken lowest first, and the room
  // reserved for ragdolls leaves thousands unused at the end: the sync stops here instead of
  // walking them all on every move.
  int unitsEnd = 0;
  Room reserved;            // what Reserve asked for, largest of each kind
  int reservedUnits = 0;
  bool warnedFull[4] = {};  // "Physics pool full" logged, by kind (PoolKind)

  // Scratch kept between calls so steady-state queries and steps allocate nothing.
  btAlignedObjectArray<const btDbvtNode*> stackOuter, stackInner;
  std::vector<int> toReplace;
  std::vector<Collider*> ownColliders;  // a body's own colliders, as it joins
  std::vector<int> leftMembers;         // a leaving body's members
  std::vector<int> awake;  // the bodies the last step moved, parents before children
  std::vector<uint64_t> awakeOrder;  // scratch: depth and slot of each, to sort them
  // Slots by what the per-step passes look for in them (kept where the state changes):
  SlotSet attachedMembers;  // members in a unit (unit >= 0)
  SlotSet filledUnits;      // units with members
  SlotSet dirtyUnits;       // units whose shape is to be rebuilt (shapeDirty)
  SlotSet usedBodies;       // bodies with a component
  SlotSet bodiesInWorld;    // bodies whose unit is in the world
  SlotSet pendingJoints;    // joints with a component but no constraint yet
  SlotSet madeJoints;       // joints whose constraint is made
  std::vector<Pair> pairs, previousPairs;
  uint32_t stamp = 0;
  int listeners = 0;  // attached members whose object wants trigger contacts

  uint64_t seenChanges = ~0ull;
  uint64_t polledFrame = ~0ull;
  uint64_t steps = 0, polledSteps = ~0ull;
  bool structureDirty = true;
  bool bodyBoundsStale = false;  // bodies moved in the last step; Bullet updates bounds lazily
  glm::vec3 appliedGravity{0};

  static btDefaultCollisionConstructionInfo Pools();
  explicit Impl(PhysicsWorld& world_);
  ~Impl();

  // --- colliders and units (PhysicsWorldUnits.cpp) ---
  int UnitFor(const Member& member);
  int FreeUnit();  // an unused unit, or a new one
  void UnitFreed(int index);  // the unit at `index` may now be unused
  int NewUnit();
  // The room for children every unit keeps: what a new unit is made with. A unit left empty
  // gives back what it took beyond this (PhysicsWorldPool.cpp).
  static constexpr int kUnitChildren = 1;
  void GiveBackRoom(Unit& unit);
  enum PoolKind { kColliders, kBodies, kJoints, kUnits };
  // Logs once per kind that a slot is made during play although room was reserved.
  void PoolFull(PoolKind kind, int reservedCount);
  int FreeUnits() const;
  void MakeRigid(Body& body);
  void Attach(int slot);
  void Detach(int slot);
  void BuildShape(Member& member);
  bool Listens(const SceneObject& object) const;
  void PollFields();
  void Refresh(int slot);
  void RemoveFromWorld(Unit& unit);
  void AddToWorld(Unit& unit);
  void RebuildUnit(int index);

  btTransform MemberWorld(const Member& member) const {
    const Transform& transform = member.collider->transform();
    return btTransform(Bt(transform.rotation()),
                       Bt(transform.TransformPoint(member.described.center)));
  }
  // The same pose as MemberWorld, for a member with a parent, worked out from the parent's world
  // placement and the member's local fields without making the member's own world matrix (the
  // holders on a walking monster's bones: a matrix product for every holder every step, and
  // nothing else reads them). Each product is taken in the order the transform's own update
  // takes it, and its terms with a zero factor add nothing, so the pose is the one MemberWorld
  // reads, to the bit (up to the sign of a zero).
  static btTransform MemberWorldFromParent(const Member& member, const Transform& transform) {
    const Transform& parent = *transform.parent();
    const glm::mat4& p = parent.localToWorldMatrix();
    const glm::quat rotation = glm::normalize(parent.rotation() * transform.localRotation());
    const glm::mat4 turn = glm::mat4_cast(transform.localRotation());
    const glm::vec3& scale = transform.localScale();
    const glm::vec3& position = transform.localPosition();
    // The member's world matrix, column by column (the local matrix's columns are the turned
    // axes times the scale, and the position); vec4 columns, which the compiler packs.
    glm::vec4 world[4];
    for (int i = 0; i < 3; ++i) {
      const glm::vec4 column = turn[i] * scale[i];
      world[i] = p[0] * column[0] + p[1] * column[1] + p[2] * column[2] + p[3] * column[3];
    }
    world[3] = p[0] * position.x + p[1] * position.y + p[2] * position.z + p[3];
    const glm::vec3& c = member.described.center;
    const glm::vec4 point = (world[0] * c.x + world[1] * c.y) + (world[2] * c.z + world[3]);
    return btTransform(Bt(rotation), btVector3(point.x, point.y, point.z));
  }
  btTransform UnitPose(const Unit& unit) const {
    return unit.single() ? unit.frame * members[unit.members[0]]->local : unit.frame;
  }
  btTransform WorldOf(const Member& member) const {
    return units[member.unit]->frame * member.local;
  }

  // --- placement (PhysicsWorldSync.cpp) ---
  void SyncUnits();
  // Whether the member's place in its unit is still what it was last worked out from.
  bool SamePlacement(const Member& member, const Unit& unit) const;
  void RememberPlacement(Member& member, const Unit& unit);
  // beforeStep: the step that follows brings the bodies' bounds up to date itself.
  void Sync(bool beforeStep = false);
  void SyncMoves(bool beforeStep = false);

  // --- queries (PhysicsWorldQueries.cpp; the tree walks below) ---
  void Segment(const Member& member, const btTransform& pose, btVector3& a, btVector3& b) const;
  bool SphereOverlaps(const Member& member, const btVector3& centre, btScalar radius) const;
  bool MembersOverlap(const Member& a, const Member& b) const;
  bool RayMember(const Member& member, const btVector3& origin, const btVector3& dir, btScalar& t,
                 btVector3& normal) const;
  void RayThrough(const btDbvt& tree, const btVector3& from, const btVector3& to,
                  btAlignedObjectArray<const btDbvtNode*>& stack, btDbvt::ICollide& policy);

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

  // --- bodies (PhysicsWorldBodies.cpp) ---
  void ApplyBodyFields(Body& body, bool force);
  void PrepareStep();
  void WriteBack();

  // --- joints (PhysicsWorldJoints.cpp) ---
  void MakeJoint(int slot);
  // Raises a jointed dynamic body's easiest turning axis to a share of its hardest (see
  // PhysicsWorldJoints.cpp). Run when a joint is made and again whenever the body's mass
  // properties are worked out afresh while it is jointed; a kinematic body is left alone.
  static void FloorJointedInertia(btRigidBody& body);
  void DropJointsOf(int bodySlot);
  // The made joints linking the body leave Bullet's world with it, or come back once both of
  // their bodies are in it (run as the body enters, before its mass properties are worked out).
  void ParkJointsOf(int bodySlot);
  void UnparkJointsOf(int bodySlot);
  // The joint's place in its bodies' chains.
  void LinkJoint(int slot);
  void UnlinkJoint(int slot);
  // Takes a made joint out of Bullet's world and back to no constraint.
  void UnmakeJoint(int slot);

  // --- trigger contacts (PhysicsWorldTriggers.cpp) ---
  void FindPairs();
  Collider* Resolve(int slot, uint64_t id) const;
  static void Notify(Collider& receiver, Collider& other);
  void Deliver();
};

}  // namespace sf
