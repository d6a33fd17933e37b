// Cone-twist joints: made before the first step in which both bodies are in the world, dropped
// with either body's component. While either body is out of the world (its colliders switched
// off: a corpse frozen where it lies), the made joint is out of Bullet's world too, and comes back
// as it was made when both are in again.
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace sf {

void PhysicsWorld::AddJoint(ConeTwistJoint& component) {
  Impl& impl = *_impl;
  if (component._slot >= 0) return;
  int slot;
  if (!impl.freeJoints.empty()) {
    slot = impl.freeJoints.back();
    impl.freeJoints.pop_back();
  } else {
    impl.PoolFull(Impl::kJoints, impl.reserved.joints);
    slot = static_cast<int>(impl.joints.size());
    impl.joints.push_back(std::make_unique<Impl::Joint>());
  }
  impl.joints[slot]->component = &component;
  impl.pendingJoints.Insert(slot);
  component._slot = slot;
  component._world = this;
}

void PhysicsWorld::RemoveJoint(ConeTwistJoint& component) {
  Impl& impl = *_impl;
  if (component._slot < 0) return;
  Impl::Joint& joint = *impl.joints[component._slot];
  if (joint.constraint) impl.UnmakeJoint(component._slot);
  joint.component = nullptr;
  impl.pendingJoints.Erase(component._slot);
  impl.freeJoints.push_back(component._slot);
  component._slot = -1;
  component._world = nullptr;
}

namespace {

// A jointed body turns about each of its axes at least this share as hard as about its hardest.
// A thin bone (a forearm, a shin) turns about its own length some twenty times more easily than
// across it, and the solver, which shares each correction by the bodies' inertias, then spins
// it about that axis instead of holding the joints above and below it: thighs twisted 30 to 50
// degrees past their range when a stickman landed on its feet. A third is about a thick limb's
// share; a ragdoll falls the same, as its bones' inertias across stay as they were.
constexpr float kLeastTurnShare = 0.3f;

}  // namespace

void PhysicsWorld::Impl::FloorJointedInertia(btRigidBody& body) {
  if (body.getInvMass() <= 0) return;
  const btVector3 inverse = body.getInvInertiaDiagLocal();
  btVector3 inertia(inverse.x() > 0 ? 1 / inverse.x() : 0, inverse.y() > 0 ? 1 / inverse.y() : 0,
                    inverse.z() > 0 ? 1 / inverse.z() : 0);
  const btScalar most = std::max({inertia.x(), inertia.y(), inertia.z()});
  if (!(most > 0)) return;
  inertia.setMax(btVector3(most, most, most) * kLeastTurnShare);
  body.setMassProps(1 / body.getInvMass(), inertia);
  body.updateInertiaTensor();
}

void PhysicsWorld::Impl::MakeJoint(int slot) {
  Joint& joint = *joints[static_cast<size_t>(slot)];
  ConeTwistJoint& component = *joint.component;
  const auto* own = component.gameObject().GetComponent<Rigidbody>();
  const Rigidbody* other = component.connectedBody.Get();
  if (own == nullptr || other == nullptr || own->_slot < 0 || other->_slot < 0) return;
  Body& a = *bodies[own->_slot];
  Body& b = *bodies[other->_slot];
  if (!units[a.unit]->inWorld || !units[b.unit]->inWorld) return;
  const Transform& transform = component.transform();
  const glm::vec3 twist = Math::Normalized(component.axis);
  glm::vec3 swing =
      Math::Normalized(component.swingAxis - twist * glm::dot(component.swingAxis, twist));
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
  // The connected body carries the rest frame; the angles are this body's against it (see
  // SwingTwistConstraint): the twist about `axis`, the tilt across, and the tilt towards
  // swingAxis, whose range swing1Centre moves.
  const btTransform frameOther = b.rigid->getWorldTransform().inverse() * jointWorld;
  const btTransform frameOwn = a.rigid->getWorldTransform().inverse() * jointWorld;
  const float centre = glm::radians(component.swing1Centre);
  const float swing1 = glm::radians(std::max(component.swing1Limit, 0.0f));
  const float swing2 = glm::radians(std::max(component.swing2Limit, 0.0f));
  const float twistLimit = glm::radians(std::max(component.twistLimit, 0.0f));
  auto& made = *joint.constraint.emplace<SwingTwistConstraint>(
      *b.rigid, *a.rigid, frameOther, frameOwn, btVector3(-twistLimit, -swing2, centre - swing1),
      btVector3(twistLimit, swing2, centre + swing1));
  made.SetErrorReduction(0.8f, 0.8f);
  FloorJointedInertia(*a.rigid);
  FloorJointedInertia(*b.rigid);
  const Transform& otherTransform = other->transform();
  component._restTurn = glm::conjugate(otherTransform.rotation()) * transform.rotation();
  component._anchorOnOther =
      otherTransform.InverseTransformPoint(transform.TransformPoint(component.anchor));
  component._made = true;
  joint.bodyA = own->_slot;
  joint.bodyB = other->_slot;
  LinkJoint(slot);
  world.addConstraint(joint.constraint.get(), true);
  joint.simulated = true;
}

void PhysicsWorld::Impl::LinkJoint(int slot) {
  Joint& joint = *joints[static_cast<size_t>(slot)];
  joint.nextOf[0] = bodies[joint.bodyA]->firstJoint;
  bodies[joint.bodyA]->firstJoint = slot;
  if (joint.bodyB == joint.bodyA) return;  // on one chain only
  joint.nextOf[1] = bodies[joint.bodyB]->firstJoint;
  bodies[joint.bodyB]->firstJoint = slot;
}

void PhysicsWorld::Impl::UnlinkJoint(int slot) {
  Joint& joint = *joints[static_cast<size_t>(slot)];
  for (int side = 0; side < (joint.bodyB == joint.bodyA ? 1 : 2); ++side) {
    const int body = side == 0 ? joint.bodyA : joint.bodyB;
    int* link = &bodies[body]->firstJoint;
    while (*link >= 0 && *link != slot) {
      Joint& on = *joints[static_cast<size_t>(*link)];
      link = &on.nextOf[on.bodyA == body ? 0 : 1];
    }
    if (*link == slot) *link = joint.nextOf[side];
    joint.nextOf[side] = -1;
  }
}

void PhysicsWorld::Impl::UnmakeJoint(int slot) {
  Joint& joint = *joints[static_cast<size_t>(slot)];
  if (joint.simulated) world.removeConstraint(joint.constraint.get());
  joint.simulated = false;
  UnlinkJoint(slot);
  joint.constraint.reset();
  joint.bodyA = joint.bodyB = -1;
  madeJoints.Erase(slot);
}

void PhysicsWorld::Impl::DropJointsOf(int bodySlot) {
  for (int slot = bodies[bodySlot]->firstJoint; slot >= 0; slot = bodies[bodySlot]->firstJoint) {
    UnmakeJoint(slot);
    if (joints[static_cast<size_t>(slot)]->component != nullptr) pendingJoints.Insert(slot);
  }
}

void PhysicsWorld::Impl::ParkJointsOf(int bodySlot) {
  for (int slot = bodies[bodySlot]->firstJoint; slot >= 0;) {
    Joint& joint = *joints[static_cast<size_t>(slot)];
    if (joint.simulated) {
      world.removeConstraint(joint.constraint.get());
      joint.simulated = false;
    }
    slot = joint.nextOf[joint.bodyA == bodySlot ? 0 : 1];
  }
}

void PhysicsWorld::Impl::UnparkJointsOf(int bodySlot) {
  for (int slot = bodies[bodySlot]->firstJoint; slot >= 0;) {
    Joint& joint = *joints[static_cast<size_t>(slot)];
    const int other = joint.bodyA == bodySlot ? joint.bodyB : joint.bodyA;
    if (!joint.simulated && units[bodies[other]->unit]->inWorld) {
      world.addConstraint(joint.constraint.get(), true);
      joint.simulated = true;
      // This body's mass properties are worked out next, with its joints; the other's were
      // worked out while this joint was away.
      FloorJointedInertia(*bodies[other]->rigid);
    }
    slot = joint.nextOf[joint.bodyA == bodySlot ? 0 : 1];
  }
}

}  // namespace sf
