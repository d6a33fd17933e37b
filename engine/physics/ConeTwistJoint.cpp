#include "engine/physics/ConeTwistJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sf {

ConeTwistJoint::ConeTwistJoint(const ConeTwistJoint& other)
    : Component(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      axis(other.axis),
      swingAxis(other.swingAxis),
      swing1Limit(other.swing1Limit),
      swing2Limit(other.swing2Limit),
      twistLimit(other.twistLimit),
      swing1Centre(other.swing1Centre) {}

void ConeTwistJoint::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(*this)) world->AddJoint(*this);
}
void ConeTwistJoint::OnDisable() {
  if (_world != nullptr) _world->RemoveJoint(*this);
}
void ConeTwistJoint::OnDestroy() {
  if (_world != nullptr) _world->RemoveJoint(*this);
}

void ConeTwistJoint::VisitRefs(RefVisitor& visitor) {
  Component::VisitRefs(visitor);
  // Also when the content layer reflects the field: a second visit finds nothing left to remap.
  visitor.Visit(connectedBody);
}

ConeTwistJoint::Reading ConeTwistJoint::Read() const {
  Reading reading;
  const Rigidbody* other = connectedBody.Get();
  if (!_made || other == nullptr) return reading;
  const Transform& own = transform();
  const Transform& them = other->transform();
  reading.gap = glm::length(own.TransformPoint(anchor) - them.TransformPoint(_anchorOnOther));
  const glm::vec3 twist = glm::normalize(axis);
  const glm::vec3 swing = glm::normalize(swingAxis - twist * glm::dot(swingAxis, twist));
  const glm::vec3 third = glm::cross(twist, swing);
  // The joint's axes as it was made, and this object's now, in the connected body's frame.
  const glm::vec3 restTwist = _restTurn * twist, restSwing = _restTurn * swing,
                  restThird = _restTurn * third;
  const glm::quat turn = glm::conjugate(them.rotation()) * own.rotation();
  const glm::vec3 now = turn * twist;
  reading.swing1 =
      glm::degrees(std::atan2(glm::dot(now, restSwing), glm::dot(now, restTwist)));
  reading.swing2 = glm::degrees(std::asin(std::clamp(glm::dot(now, restThird), -1.0f, 1.0f)));
  // Twist: this object's swing axis against the one made, carried along the shortest turn from
  // where `axis` pointed to where it points now.
  glm::vec3 carried = restSwing;
  const glm::vec3 pivot = glm::cross(restTwist, now);
  const float sine = glm::length(pivot);
  if (sine > 1e-6f) {
    const float angle = std::atan2(sine, glm::dot(restTwist, now));
    carried = glm::angleAxis(angle, pivot / sine) * restSwing;
  }
  const glm::vec3 swingNow = turn * swing;
  reading.twist = glm::degrees(
      std::atan2(glm::dot(glm::cross(carried, swingNow), now), glm::dot(carried, swingNow)));
  return reading;
}

float ConeTwistJoint::PastLimits(const Reading& reading) const {
  const float past1 = std::abs(reading.swing1 - swing1Centre) - swing1Limit;
  const float past2 = std::abs(reading.swing2) - swing2Limit;
  const float pastTwist = std::abs(reading.twist) - twistLimit;
  return std::max({0.0f, past1, past2, pastTwist});
}

}  // namespace sf
