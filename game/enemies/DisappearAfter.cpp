/*
 * Runs one countdown at a time as a routine: wait, optionally shrink, then switch the object off.
 * OnEnable looks up the components the routine needs, so it has to come before Run. Both the
 * natural end and OnDisable pass through EndCountdown, which clears the flags and releases what
 * the shrink held.
 */
#include "game/enemies/DisappearAfter.h"

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace stickfall {

void DisappearAfter::OnEnable() {
  _tr = &transform();
  _rb = GetComponent<sf::Rigidbody>();
  _anim = GetComponent<sf::Animation>();
  if (runOnEnable) Run(delay, shrink, shrinkTime, hasRagdoll);
}

void DisappearAfter::OnDisable() {
  if (!_running) return;
  StopRoutine(_routine);
  EndCountdown(_rbWasKinematic);
}

void DisappearAfter::Run(float seconds) { Run(seconds, false, 0, false); }

void DisappearAfter::Run(float seconds, bool shrinkFirst, float shrinkSeconds) {
  Run(seconds, shrinkFirst, shrinkSeconds, false);
}

void DisappearAfter::Run(float seconds, bool shrinkFirst, float shrinkSeconds,
                         bool disableRagdoll) {
  if (_running) return;
  _running = true;
  _shrinking = false;
  _routine = StartRoutine(RunRoutine(seconds, shrinkFirst, shrinkSeconds, disableRagdoll));
}

void DisappearAfter::EndCountdown(bool bodyWasKinematic) {
  _running = false;
  // Before the shrink begins nothing has been held, so an interrupted wait leaves the body and the
  // animation untouched.
  if (!_shrinking) return;
  _shrinking = false;
  if (_rb != nullptr) _rb->isKinematic = bodyWasKinematic;
  if (_anim != nullptr) _anim->SetEnabled(true);
}

sf::Routine DisappearAfter::RunRoutine(float seconds, bool shrinkFirst, float shrinkSeconds,
                                       bool disableRagdoll) {
  co_await sf::WaitSeconds{seconds};
  if (shrinkFirst) {
    _t = shrinkSeconds;
    _e = 0;
    sf::Transform* shrinking = pivot.Get() != nullptr ? &pivot.Get()->transform() : _tr;
    _startScale = shrinking->localScale();
    _shrinking = true;
    if (_rb != nullptr) {
      _rbWasKinematic = _rb->isKinematic;
      _rb->isKinematic = true;
    }
    if (_anim != nullptr) _anim->SetEnabled(false);
    if (disableRagdoll) {
      std::vector<sf::Rigidbody*> bodies;
      gameObject().GetComponentsInChildren(bodies, true);
      for (sf::Rigidbody* body : bodies) body->isKinematic = false;
    }
    // A shrink time of 0 skips the loop, so _e / _t never divides by zero; the scale then stays as
    // it was.
    while (_t > _e) {
      shrinking->SetLocalScale(sf::Math::Lerp(_startScale, glm::vec3(0), _e / _t));
      _e += engine().time.deltaTime();
      co_await sf::NextFrame{};
    }
  }
  // Ended here, not in OnDisable, so the body is let go to the simulation as the countdown's
  // natural end asks, whatever it was before.
  _shrinking = true;
  EndCountdown(false);
  // Comes after EndCountdown has cleared _running, so an OnDisable caused by this call returns at
  // once and does not put the old kinematic switch back.
  gameObject().SetActive(false);
}

}  // namespace stickfall
