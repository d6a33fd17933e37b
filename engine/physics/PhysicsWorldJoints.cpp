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
  const btTransform frameA = a.rigid->getWorldTransform().inverse() * jointWorld;
  const btTransform frameB = b.rigid->getWorldTransform().inverse() * jointWorld;
  joint.constraint.emplace<btConeTwistConstraint>(*a.rigid, *b.rigid, frameA, frameB);
  joint.constraint->setLimit(glm::radians(component.swing1Limit),
                             glm::radians(component.swing2Limit),
                             glm::radians(component.twistLimit));
  // The anchor's three rows pull a stretched joint back by 80 % of its gap a step (the solver's
  // 20 % suits contacts): four solver passes then keep a falling ragdoll's limbs on.
  for (int axis = 0; axis < 3; ++axis) joint.constraint->setParam(BT_CONSTRAINT_ERP, 0.8f, axis);
  joint.bodyA = own->_slot;
  joint.bodyB = other->_slot;
  world.addConstraint(joint.constraint.get(), true);
}

void PhysicsWorld::Impl::DropJointsOf(int bodySlot) {
  for (auto& joint : joints) {
    if (joint->constraint && (joint->bodyA == bodySlot || joint->bodyB == bodySlot)) {
      world.removeConstraint(joint->constraint.get());
      joint->constraint.reset();
    }
  }
}

}  // namespace sf
