#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {

class PhysicsWorld;
class Rigidbody;

// Joins the Rigidbody on this object to connectedBody at `anchor` (local to this object), as a
// ragdoll's shoulder or knee does. The joint is made from the two bodies' placements at the moment
// both are in the simulation, and its limits are measured from that pose, in degrees, each on its
// own (the ranges form a box, not an ellipse):
// - `axis` (local to this object, along the limb) may tilt, seen from the connected body, by up
//   to swing1Limit towards swingAxis or away from it, and by up to swing2Limit across (towards
//   axis × swingAxis or away);
// - swing1Centre moves the middle of the first range towards swingAxis, so a limb bends one way:
//   a knee made straight with swing1Centre 60 and swing1Limit 60 bends from 0 to 120 degrees
//   towards swingAxis and not at all the other way;
// - the body may twist about `axis` by up to twistLimit either way.
// Colliders of the two bodies ignore each other.
class ConeTwistJoint : public Component {
 public:
  ConeTwistJoint() = default;
  ConeTwistJoint(const ConeTwistJoint& other);
  ConeTwistJoint& operator=(const ConeTwistJoint&) = delete;

  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0};
  glm::vec3 axis{1, 0, 0};       // twist axis, local to this object
  glm::vec3 swingAxis{0, 1, 0};  // swing1Limit is the tilt of `axis` towards this one
  float swing1Limit = 30.0f;
  float swing2Limit = 30.0f;
  float twistLimit = 20.0f;
  float swing1Centre = 0.0f;

  // Where the two bodies stand now against the pose in which the joint was made, worked out from
  // their transforms (not from the solver); all zero until the joint is made. Degrees.
  struct Reading {
    float swing1 = 0;  // `axis` tilted towards swingAxis (negative: away from it)
    float swing2 = 0;  // `axis` tilted across, towards axis × swingAxis
    float twist = 0;   // about `axis`
    float gap = 0;     // distance between the anchor as each body carries it (units)
  };
  Reading Read() const;
  // How far, in degrees, the reading lies outside the joint's ranges at the worst of the three
  // (0 inside all of them).
  float PastLimits(const Reading& reading) const;
  bool made() const { return _made; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Copies of a ragdoll template join the copied bones, not the template's.
  void VisitRefs(RefVisitor& visitor) override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* _world = nullptr;
  int _slot = -1;
  // The pose the joint was made in: this object's rotation seen from the connected body, and the
  // anchor in the connected body's frame.
  bool _made = false;
  glm::quat _restTurn{1, 0, 0, 0};
  glm::vec3 _anchorOnOther{0};
};

}  // namespace sf
