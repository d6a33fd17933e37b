#include "engine/physics/PhysicsWorld.h"

#include <atomic>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace sf {
namespace {

std::atomic<uint64_t> gBulletAllocations{0};

// Bullet's trees allocate a node for every leaf inserted and keep only one spare when leaves go:
// a broad-phase entry or a compound child taken out and put back (a unit rebuilt, a ragdoll's
// bone enabled) freed one node and made another. Blocks of a tree node's size are kept on a list
// instead and handed out again, so a tree that shrinks and grows back allocates nothing. Every
// block carries its size in a header, which is how a freed one is recognised. Bullet asks its
// allocator for the node plus room to align it (btAlignedAllocDefault).
constexpr size_t kHeader = 16;  // keeps malloc's 16-byte alignment for what follows
constexpr size_t kNodeRequest = sizeof(btDbvtNode) + sizeof(void*) + 15;
struct SpareBlock {
  SpareBlock* next;
};
// Per thread, so no lock is needed; a block freed on another thread joins that thread's list.
thread_local SpareBlock* tSpareNodes = nullptr;

void* CountedAlloc(size_t size) {
  if (size == kNodeRequest && tSpareNodes != nullptr) {
    SpareBlock* block = tSpareNodes;
    tSpareNodes = block->next;
    return block;
  }
  gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
  auto* raw = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (raw == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(raw) = size;
  return raw + kHeader;
}
void CountedFree(void* memory) {
  if (memory == nullptr) return;
  unsigned char* raw = static_cast<unsigned char*>(memory) - kHeader;
  if (*reinterpret_cast<const size_t*>(raw) == kNodeRequest) {
    auto* block = static_cast<SpareBlock*>(memory);
    block->next = tSpareNodes;
    tSpareNodes = block;
    return;
  }
  std::free(raw);
}

}  // namespace

btDefaultCollisionConstructionInfo PhysicsWorld::Impl::Pools() {
  btDefaultCollisionConstructionInfo info;
  // Contacts beyond the pools fall back to the heap every step; ragdolls on the ground need
  // one manifold per bone.
  info.m_defaultMaxPersistentManifoldPoolSize = 16384;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
  return info;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& world_) : owner(world_), configuration(Pools()) {
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  boxCapsule.boxFirst = true;
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
  world.setForceUpdateAllAabbs(false);
  // Ragdolls and props need no stacking precision; fewer passes keep a field of falling
  // ragdolls inside the step budget.
  world.getSolverInfo().m_numIterations = 4;
  // No separate position pass: ragdolls on a box barely sink, and the pass costs a solver sweep.
  world.getSolverInfo().m_splitImpulse = false;
  stackOuter.reserve(256);
  stackInner.reserve(256);
  pairs.reserve(1024);
  previousPairs.reserve(1024);
  awake.reserve(1024);
  awakeOrder.reserve(1024);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& joint : joints) {
    if (joint->constraint && joint->simulated) world.removeConstraint(joint->constraint.get());
    joint->simulated = false;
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

PhysicsWorld::PhysicsWorld() {
  static const bool counting = [] {
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    // Seconds a body (its whole island: a ragdoll) must stay below its sleeping thresholds
    // before it sleeps. Bullet's 2 s keeps a field of ragdolls busy long after it looks still.
    gDeactivationTime = 0.4f;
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

PhysicsWorld::JointCounts PhysicsWorld::jointCounts() const {
  return {_impl->world.getNumConstraints(), _impl->world.steppedJoints()};
}

int PhysicsWorld::unitCount() const {
  int count = 0;
  for (const auto& unit : _impl->units) count += unit->inWorld;
  return count;
}

void PhysicsWorld::SimulatePhysics(float step) {
  Impl& impl = *_impl;
  impl.Sync(true);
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

void PhysicsWorld::DeliverPhysicsEvents() {
  _impl->Deliver();
}

}  // namespace sf
