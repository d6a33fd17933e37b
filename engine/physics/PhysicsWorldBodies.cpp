// Rigid bodies: registering them, their fields and forces before a step, and their poses written
// back to the transforms after it.
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace sf {

void PhysicsWorld::AddBody(Rigidbody& component) {
  Impl& impl = *_impl;
  if (component._slot >= 0) return;
  int slot;
  if (!impl.freeBodies.empty()) {
    slot = impl.freeBodies.back();
    impl.freeBodies.pop_back();
  } else {
    impl.PoolFull(Impl::kBodies, impl.reserved.bodies);
    slot = static_cast<int>(impl.bodies.size());
    impl.bodies.push_back(std::make_unique<Impl::Body>());
  }
  Impl::Body& body = *impl.bodies[slot];
  body.component = &component;
  body.version = component.transform().version();
  component.transform().Watch();
  impl.MakeRigid(body);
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
  impl.usedBodies.Insert(slot);
  // The colliders of its own object now belong to the body.
  std::vector<Collider*>& own = impl.ownColliders;
  own.clear();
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
  std::vector<int>& left = impl.leftMembers;
  left = unit.members;
  for (int member : left) impl.Detach(member);
  unit.body = -1;
  unit.anchor = nullptr;
  unit.object = nullptr;
  unit.trigger = false;
  impl.UnitFreed(body.unit);
  body.component = nullptr;
  body.unit = -1;
  component._slot = -1;
  component._world = nullptr;
  component._force = component._impulse = glm::vec3(0);
  impl.freeBodies.push_back(slot);
  impl.usedBodies.Erase(slot);
  // Its colliders go back among the static ones, as the object's other colliders are.
  for (int member : left) impl.Attach(member);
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
  _impl->world.MovedSince();
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
  if (body._slot < 0) return false;
  return _impl->bodies[body._slot]->rigid->getActivationState() == ISLAND_SLEEPING;
}

float PhysicsWorld::BodyTurnShare(const Rigidbody& body) const {
  if (body._slot < 0) return 0;
  const btVector3 inverse = _impl->bodies[body._slot]->rigid->getInvInertiaDiagLocal();
  const btScalar least = std::min({inverse.x(), inverse.y(), inverse.z()});
  const btScalar most = std::max({inverse.x(), inverse.y(), inverse.z()});
  return most > 0 ? static_cast<float>(least / most) : 0.0f;
}

void PhysicsWorld::WakeBody(Rigidbody& body) {
  if (body._slot < 0) return;
  _impl->bodies[body._slot]->rigid->activate(true);
  _impl->world.MovedSince();
}

void PhysicsWorld::Impl::ApplyBodyFields(Body& body, bool force) {
  Rigidbody& component = *body.component;
  btRigidBody& rigid = *body.rigid;
  if (force || component.isKinematic != body.kinematic || component.mass != body.mass) {
    world.MovedSince();
    body.kinematic = component.isKinematic;
    body.mass = component.mass;
    const btScalar mass = body.kinematic ? 0 : std::max(component.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
      // A body shrunk towards nothing (a corpse vanishing) would get an inertia near zero, and
      // the first contact would spin it up to thousands of turns a second. No body turns more
      // easily than a ball of 1 cm radius of its mass.
      inertia.setMax(btVector3(1, 1, 1) * (0.4f * mass * 0.01f * 0.01f));
    }
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    // Worked out afresh from the shape, a jointed bone would lose the floor its joint gave it
    // (a corpse made kinematic and dynamic again, a joint made while the body was kinematic).
    // Bullet keeps a reference on each body to the joints in the world that link it.
    if (mass > 0 && rigid.getNumConstraintRefs() > 0) FloorJointedInertia(rigid);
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
    world.MovedSince();
    rigid.setGravity(body.useGravity ? Bt(owner.gravity) : btVector3(0, 0, 0));
    rigid.activate();
  }
  if (force || component.drag != body.drag || component.angularDrag != body.angularDrag) {
    body.drag = component.drag;
    body.angularDrag = component.angularDrag;
    rigid.setDamping(std::clamp(component.drag, 0.0f, 1.0f),
                     std::clamp(component.angularDrag, 0.0f, 1.0f));
  }
}

void PhysicsWorld::Impl::PrepareStep() {
  const bool gravityChanged = owner.gravity != appliedGravity;
  if (gravityChanged) {
    appliedGravity = owner.gravity;
    world.setGravity(Bt(owner.gravity));
  }
  usedBodies.ForEach([&](int slot) {
    Body* body = bodies[static_cast<size_t>(slot)].get();
    Rigidbody& component = *body->component;
    const Unit& unit = *units[body->unit];
    if (!unit.inWorld) {
      component._force = component._impulse = glm::vec3(0);
      return;
    }
    ApplyBodyFields(*body, gravityChanged);
    if (!body->kinematic &&
        (component._force != glm::vec3(0) || component._impulse != glm::vec3(0))) {
      world.MovedSince();
      body->rigid->activate();
      body->rigid->applyCentralForce(Bt(component._force));
      body->rigid->applyCentralImpulse(Bt(component._impulse));
    }
    component._force = component._impulse = glm::vec3(0);
  });
  // Joints wait here until both their bodies are in the world; they are made in slot order, the
  // order Bullet then keeps them in.
  pendingJoints.ForEach([&](int slot) {
    Joint& joint = *joints[static_cast<size_t>(slot)];
    if (joint.component != nullptr && !joint.constraint) MakeJoint(slot);
    if (joint.constraint) madeJoints.Insert(slot);
    if (joint.component == nullptr || joint.constraint) pendingJoints.Erase(slot);
  });
}

namespace {

// The point `world` in the frame of `parent`. A parent placed by positions, rotations and scales
// alone (columns at right angles, none of zero length) is undone column by column; anything else
// (a non-uniform scale under a turned parent shears) takes the full inverse.
glm::vec3 IntoParent(const Transform& parent, const glm::vec3& world) {
  const glm::mat4& m = parent.localToWorldMatrix();
  const glm::vec3 c0(m[0]), c1(m[1]), c2(m[2]);
  const float l0 = glm::dot(c0, c0), l1 = glm::dot(c1, c1), l2 = glm::dot(c2, c2);
  const float d01 = glm::dot(c0, c1), d02 = glm::dot(c0, c2), d12 = glm::dot(c1, c2);
  constexpr float kSquareCos = 1e-10f;
  if (l0 > 0 && l1 > 0 && l2 > 0 && d01 * d01 <= kSquareCos * l0 * l1 &&
      d02 * d02 <= kSquareCos * l0 * l2 && d12 * d12 <= kSquareCos * l1 * l2) {
    const glm::vec3 d = world - glm::vec3(m[3]);
    return {glm::dot(c0, d) / l0, glm::dot(c1, d) / l1, glm::dot(c2, d) / l2};
  }
  return parent.InverseTransformPoint(world);
}

}  // namespace

// Dynamic bodies move their transforms, parents before children so a child's write is last (by
// depth under the scene's roots, then by slot). Only bodies in the world are looked at.
void PhysicsWorld::Impl::WriteBack() {
  awakeOrder.clear();
  bool sorted = true;
  bodiesInWorld.ForEach([&](int i) {
    const Body& body = *bodies[static_cast<size_t>(i)];
    if (body.kinematic || !body.rigid->isActive()) return;
    uint64_t depth = 0;
    for (const Transform* t = body.component->transform().parent(); t; t = t->parent()) ++depth;
    const uint64_t key = depth << 32 | static_cast<uint32_t>(i);
    sorted &= awakeOrder.empty() || awakeOrder.back() < key;
    awakeOrder.push_back(key);
  });
  if (!sorted) std::sort(awakeOrder.begin(), awakeOrder.end());
  awake.clear();
  for (const uint64_t key : awakeOrder) awake.push_back(static_cast<int>(key & 0xffffffffu));
  for (int i : awake) {
    Body& body = *bodies[i];
    Unit& unit = *units[body.unit];
    btTransform pose = body.rigid->getWorldTransform();
    if (unit.single()) {
      const Member& only = *members[unit.members[0]];
      if (only.offset) pose = pose * only.local.inverse();
    }
    unit.frame = pose;
    Transform& transform = body.component->transform();
    const glm::vec3 position = Glm(pose.getOrigin());
    const glm::quat rotation = Glm(pose.getRotation());
    if (const Transform* parent = transform.parent()) {
      transform.SetLocalPositionAndRotation(IntoParent(*parent, position),
                                            glm::conjugate(parent->rotation()) * rotation);
    } else {
      transform.SetLocalPositionAndRotation(position, rotation);
    }
    body.version = transform.version();
  }
}

}  // namespace sf
