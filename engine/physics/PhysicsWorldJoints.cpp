// Cone-twist joints: made before the first step in which both bodies are in the world, dropped
// with either body.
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
  if (joint.constraint) impl.world.removeConstraint(joint.constraint.get());
  joint.constraint.reset();
  joint.component = nullptr;
  impl.pendingJoints.Erase(component._slot);
  impl.madeJoints.Erase(component._slot);
  impl.freeJoints.push_back(component._slot);
  component._slot = -1;
  component._world = nullptr;
}

void PhysicsWorld::Impl::MakeJoint(Joint& joint) {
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
  // The connected body carries the first frame, so the angles are this body's against it: about x
  // the twist, about y the tilt across, about z the tilt, which grows as `axis` turns away from
  // swingAxis (hence the minus on swing1Centre).
  const btTransform frameOther = b.rigid->getWorldTransform().inverse() * jointWorld;
  const btTransform frameOwn = a.rigid->getWorldTransform().inverse() * jointWorld;
  auto& made = *joint.constraint.emplace<btGeneric6DofSpring2Constraint>(*b.rigid, *a.rigid,
                                                                          frameOther, frameOwn);
  const float centre = -glm::radians(component.swing1Centre);
  const float swing1 = glm::radians(std::max(component.swing1Limit, 0.0f));
  const float swing2 = glm::radians(std::max(component.swing2Limit, 0.0f));
  const float twistLimit = glm::radians(std::max(component.twistLimit, 0.0f));
  made.setLinearLowerLimit(btVector3(0, 0, 0));
  made.setLinearUpperLimit(btVector3(0, 0, 0));
  made.setAngularLowerLimit(btVector3(-twistLimit, -swing2, centre - swing1));
  made.setAngularUpperLimit(btVector3(twistLimit, swing2, centre + swing1));
  // Every row, the anchor's and the limits', takes back 80 % of its error a step (the solver's
  // 20 % suits contacts): four solver passes then keep a falling ragdoll's limbs on.
  for (int axis = 0; axis < 6; ++axis) made.setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
  const Transform& otherTransform = other->transform();
  component._restTurn = glm::conjugate(otherTransform.rotation()) * transform.rotation();
  component._anchorOnOther =
      otherTransform.InverseTransformPoint(transform.TransformPoint(component.anchor));
  component._made = true;
  joint.bodyA = own->_slot;
  joint.bodyB = other->_slot;
  world.addConstraint(joint.constraint.get(), true);
}

void PhysicsWorld::Impl::DropJointsOf(int bodySlot) {
  // In slot order: Bullet's list of joints changes order as they leave.
  madeJoints.ForEach([&](int slot) {
    Joint& joint = *joints[static_cast<size_t>(slot)];
    if (joint.constraint && (joint.bodyA == bodySlot || joint.bodyB == bodySlot)) {
      world.removeConstraint(joint.constraint.get());
      joint.constraint.reset();
      madeJoints.Erase(slot);
      if (joint.component != nullptr) pendingJoints.Insert(slot);
    }
  });
}

}  // namespace sf
