// The room reserved before play: free slots of colliders, bodies, joints and broad-phase units,
// each with what Bullet needs already built, so a field of ragdolls released in one frame makes
// nothing on the heap.
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace sf {
namespace {

// The most joints one body of a ragdoll holds: the spine, to the hips, the head and both arms.
constexpr int kJointsPerBody = 4;

}  // namespace

void PhysicsWorld::Impl::MakeRigid(Body& body) {
  if (body.rigid) return;
  body.empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, body.empty.get());
  body.rigid = std::make_unique<btRigidBody>(info);
  // Ragdolls settle into small jitters; these let them sleep soon after they come to rest.
  body.rigid->setSleepingThresholds(1.6f, 2.5f);
  // No gyroscopic term: props and bones spin slowly, and it costs a matrix solve per body.
  body.rigid->setFlags(0);
}

int PhysicsWorld::Impl::FreeUnits() const {
  // Every unit from unitsEnd on is unused; only those between the two bounds need a look (every
  // ragdoll made asks, and the reserved room runs to thousands of units).
  const size_t end = std::max(static_cast<size_t>(unitsEnd), static_cast<size_t>(unitsInUseBelow));
  int count = static_cast<int>(units.size() - std::min(end, units.size()));
  for (size_t i = static_cast<size_t>(unitsInUseBelow); i < std::min(end, units.size()); ++i) {
    const Unit& unit = *units[i];
    count += unit.members.empty() && unit.body < 0 && unit.anchor == nullptr;
  }
  return count;
}

void PhysicsWorld::Impl::PoolFull(PoolKind kind, int reservedCount) {
  if (reservedCount <= 0 || warnedFull[kind]) return;
  warnedFull[kind] = true;
  static const char* const kNames[] = {"collider", "body", "joint", "broad-phase entry"};
  Log::Warning(std::string("Physics pool full: every ") + kNames[kind] + " slot of the " +
               std::to_string(reservedCount) +
               " reserved is taken; more are made during play, which allocates (reserve more "
               "room where the scene is built)");
}

// Units are taken lowest first by whatever comes next, so without this every pooled unit would in
// time keep the room of the largest compound it ever served (a monster's bone with a thousand
// holders keeps about 90 KB of child list), and the heap would rise level after level as units
// meet bigger bodies. Given back when the unit is left empty: at the end of a level, or when a
// monster's body goes; a body's unit of one collider (a ragdoll's bone) keeps its room and
// allocates nothing here.
void PhysicsWorld::Impl::GiveBackRoom(Unit& unit) {
  if (!unit.members.empty() || unit.compound->getNumChildShapes() != 0) return;
  if (unit.compound->childRoom() > kUnitChildren) unit.compound->ResetChildRoom(kUnitChildren);
  if (unit.members.capacity() > static_cast<size_t>(kUnitChildren)) {
    std::vector<int> kept;
    kept.reserve(kUnitChildren);
    unit.members.swap(kept);
  }
}

void PhysicsWorld::Reserve(const Room& room) {
  Impl& impl = *_impl;
  impl.reserved.colliders = std::max(impl.reserved.colliders, room.colliders);
  impl.reserved.bodies = std::max(impl.reserved.bodies, room.bodies);
  impl.reserved.joints = std::max(impl.reserved.joints, room.joints);
  // Slots go back on these lists without growing them.
  impl.freeMembers.reserve(impl.members.size() + room.colliders);
  impl.freeBodies.reserve(impl.bodies.size() + room.bodies);
  impl.freeJoints.reserve(impl.joints.size() + room.joints);
  // New slots go under the free ones, lowest on top: they are taken in the order they would have
  // been made without the room.
  auto grow = [](auto& slots, std::vector<int>& free, int wanted, auto&& make) {
    const int missing = wanted - static_cast<int>(free.size());
    if (missing <= 0) return;
    const int first = static_cast<int>(slots.size());
    for (int i = 0; i < missing; ++i) make();
    free.insert(free.begin(), static_cast<size_t>(missing), 0);
    for (int i = 0; i < missing; ++i) free[static_cast<size_t>(i)] = first + missing - 1 - i;
  };
  grow(impl.members, impl.freeMembers, room.colliders,
       [&] { impl.members.push_back(std::make_unique<Impl::Member>()); });
  // A joint added to the world notes itself on both its bodies (Bullet's lists of joints and of
  // bodies not to collide with), and those lists grow on the first joints a body takes. Taken and
  // given back here with stand-in joints, they keep room for kJointsPerBody.
  btEmptyShape nothing;
  btRigidBody::btRigidBodyConstructionInfo standInInfo(0, nullptr, &nothing);
  btRigidBody standIns[kJointsPerBody] = {standInInfo, standInInfo, standInInfo, standInInfo};
  grow(impl.bodies, impl.freeBodies, room.bodies, [&] {
    impl.bodies.push_back(std::make_unique<Impl::Body>());
    Impl::Body& body = *impl.bodies.back();
    impl.MakeRigid(body);
    btRigidBody& rigid = *body.rigid;
    const btTransform at = btTransform::getIdentity();
    btConeTwistConstraint standIn[kJointsPerBody] = {{rigid, standIns[0], at, at},
                                                     {rigid, standIns[1], at, at},
                                                     {rigid, standIns[2], at, at},
                                                     {rigid, standIns[3], at, at}};
    for (btConeTwistConstraint& joint : standIn) rigid.addConstraintRef(&joint);
    for (btConeTwistConstraint& joint : standIn) rigid.removeConstraintRef(&joint);
  });
  grow(impl.joints, impl.freeJoints, room.joints,
       [&] { impl.joints.push_back(std::make_unique<Impl::Joint>()); });
  // Every body is a broad-phase unit of its own, and so, at most, is every collider.
  const int unitsWanted = room.bodies + room.colliders;
  impl.reservedUnits = std::max(impl.reservedUnits, unitsWanted);
  for (int free = impl.FreeUnits(); free < unitsWanted; ++free) impl.NewUnit();
  impl.awake.reserve(impl.bodies.size());
  impl.awakeOrder.reserve(impl.bodies.size());
  // The slot sets hold a bit per slot: sized here so that no pass grows them during play.
  impl.attachedMembers.Reserve(static_cast<int>(impl.members.size()));
  impl.usedBodies.Reserve(static_cast<int>(impl.bodies.size()));
  impl.bodiesInWorld.Reserve(static_cast<int>(impl.bodies.size()));
  impl.pendingJoints.Reserve(static_cast<int>(impl.joints.size()));
  impl.madeJoints.Reserve(static_cast<int>(impl.joints.size()));
  impl.filledUnits.Reserve(static_cast<int>(impl.units.size()));
  impl.dirtyUnits.Reserve(static_cast<int>(impl.units.size()));
}

void PhysicsWorld::ReleaseCollider(Collider& collider) {
  if (collider._world == this) RemoveCollider(collider, true);
}

PhysicsWorld::Room PhysicsWorld::freeRoom() const {
  const Impl& impl = *_impl;
  return Room{static_cast<int>(impl.freeMembers.size()), static_cast<int>(impl.freeBodies.size()),
              static_cast<int>(impl.freeJoints.size())};
}

}  // namespace sf
