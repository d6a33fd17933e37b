#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Animation;
class Rigidbody;
class Transform;
}  // namespace sf

namespace stickfall {

// Makes its object vanish a while after it is enabled, shrinking it to nothing first if asked.
// The scale is not put back: an object that shrank and is enabled again stays near zero.
class DisappearAfter : public sf::Component {
 public:
  bool runOnEnable = true;
  float delay = 2;
  bool hasRagdoll = false;  // handed to the automatic start as disableRagdoll
  bool shrink = true;
  float shrinkTime = 0.25f;
  sf::Ref<sf::SceneObject> pivot;  // what shrinks; the object itself when not set

  bool running() const { return _running; }

  void Run(float delay);
  void Run(float delay, bool shrink, float shrinkTime);
  // Ignored while a countdown is under way. disableRagdoll: when the shrink begins, every body in
  // the hierarchy is let go to the simulation.
  void Run(float delay, bool shrink, float shrinkTime, bool disableRagdoll);

  void OnEnable() override;
  // Switched off (or its object made inactive) mid-countdown: the countdown ends here, so a later
  // enable or Run starts a new one, and a body the shrink made kinematic is put back as it was.
  void OnDisable() override;

 private:
  sf::Routine RunRoutine(float delay, bool shrink, float shrinkTime, bool disableRagdoll);
  void EndCountdown(bool bodyWasKinematic);

  bool _running = false;
  sf::Transform* _tr = nullptr;
  sf::Rigidbody* _rb = nullptr;
  sf::Animation* _anim = nullptr;
  float _t = 0;
  float _e = 0;
  glm::vec3 _startScale{1};
  bool _shrinking = false;           // the shrink has begun: the body and animation are held
  bool _rbWasKinematic = false;      // the body's switch before the shrink held it
  sf::RoutineId _routine = 0;
};

}  // namespace stickfall
