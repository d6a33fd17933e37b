#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {

class PhysicsWorld;
class Rigidbody;

// Joins the Rigidbody on this object to connectedBody at `anchor` (local to this object), as a
// ragdoll's shoulder or hip does: the connected body may swing inside a cone around `axis` and
// twist about it. Limits are degrees either side; colliders of the two bodies ignore each other.
// The joint is made from the two bodies' placements at the moment both are in the simulation.
class ConeTwistJoint : public Component {
 public:
  ConeTwistJoint() = default;
  ConeTwistJoint(const ConeTwistJoint& other);
  ConeTwistJoint& operator=(const ConeTwistJoint&) = delete;

  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0};
  glm::vec3 axis{1, 0, 0};       // twist axis, local to this object
  glm::vec3 swingAxis{0, 1, 0};  // the first swing limit turns about this one
  float swing1Limit = 30.0f;
  float swing2Limit = 30.0f;
  float twistLimit = 20.0f;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Copies of a ragdoll template join the copied bones, not the template's.
  void VisitRefs(RefVisitor& visitor) override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* _world = nullptr;
  int _slot = -1;
};

}  // namespace sf
