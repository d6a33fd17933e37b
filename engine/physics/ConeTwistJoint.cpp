#include "engine/physics/ConeTwistJoint.h"

#include "engine/physics/PhysicsWorld.h"

namespace sf {

ConeTwistJoint::ConeTwistJoint(const ConeTwistJoint& other)
    : Component(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      axis(other.axis),
      swingAxis(other.swingAxis),
      swing1Limit(other.swing1Limit),
      swing2Limit(other.swing2Limit),
      twistLimit(other.twistLimit) {}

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

}  // namespace sf
