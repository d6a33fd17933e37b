#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Component.h"

namespace sf {

// Plays the states of a controller, chosen by its rules from boolean parameters. The state is
// a function of the parameters: it is chosen again at once whenever a parameter changes, so
// code that sets "isDead" sees the dead state in the same frame. While disabled the parameters
// still take values but the state stays and its time stands still; enabling chooses again.
class Animator : public Component {
 public:
  // Set from content or code before play. Changing it resets the parameters to the new
  // controller's defaults.
  const AnimatorController* controller = nullptr;
  float speed = 1;

  // A name the controller does not declare is reported and ignored.
  void SetBool(std::string_view parameter, bool value);
  // false for a name the controller does not declare.
  bool GetBool(std::string_view parameter);

  // nullptr without a controller or when the chosen state does not exist.
  const AnimatorState* currentState();
  // Seconds in the current state (scaled by `speed` and the state's speed).
  double stateTime() const { return _playback.time(); }
  // 0..1 through the current cycle of the state's motion.
  float normalizedTime();

  AnimationEvents& animationEvents() { return _events; }

  void OnCreate() override { Bind(); }
  void OnEnable() override { Choose(); }
  void OnUpdate() override;

 private:
  void Bind();
  void BindIfChanged() {
    if (_bound != controller) Bind();
  }
  void Choose();

  const AnimatorController* _bound = nullptr;
  std::vector<char> _values;  // one per controller parameter (char: a vector<bool> has no refs)
  int _state = -1;
  ClipPlayback _playback;
  AnimationEvents _events;
};

}  // namespace sf
