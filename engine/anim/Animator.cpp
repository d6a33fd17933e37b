/*
 * Turns boolean parameters into one current state and keeps that state's motion running. Bind
 * fills `_values` with the controller's defaults, index for index with its parameters, and Choose
 * tests the rules against them. SetBool, GetBool and currentState rebind first if `controller` was
 * swapped, so the update picks up a new controller as well.
 */
#include "engine/anim/Animator.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace sf {

void Animator::Bind() {
  _bound = controller;
  _values.clear();
  // Without this reset, a new controller whose chosen state has the same index as the old one
  // would inherit the old playback time.
  _state = -1;
  if (_bound != nullptr) {
    for (const AnimatorParameter& parameter : _bound->parameters) {
      _values.push_back(parameter.defaultValue ? 1 : 0);
    }
  }
  Choose();
}

void Animator::Choose() {
  if (_bound == nullptr) return;
  const AnimatorController& c = *_bound;
  const std::string* chosen = &c.defaultState;
  for (const AnimatorRule& rule : c.rules) {
    bool holds = true;
    for (const AnimatorCondition& condition : rule.when) {
      const int index = c.FindParameter(condition.parameter);
      // An undeclared parameter fails the rule even when the condition asks for false. A rule with
      // no conditions holds whenever it is reached.
      if (index < 0 || (_values[index] != 0) != condition.value) {
        holds = false;
        break;
      }
    }
    if (holds) {
      chosen = &rule.state;
      break;
    }
  }
  const int state = c.FindState(*chosen);
  // Choosing the running state again must not restart its motion.
  if (state != _state) {
    _state = state;
    _playback.Restart();
  }
}

void Animator::SetBool(std::string_view parameter, bool value) {
  BindIfChanged();
  const int index = _bound != nullptr ? _bound->FindParameter(parameter) : -1;
  if (index < 0) {
    Log::Warning("Animator on '" + gameObject().name + "' has no parameter '" +
                 std::string(parameter) + "'");
    return;
  }
  if ((_values[index] != 0) == value) return;
  _values[index] = value ? 1 : 0;
  // While disabled only the value is stored; OnEnable chooses from it later.
  if (enabled()) Choose();
}

bool Animator::GetBool(std::string_view parameter) {
  BindIfChanged();
  const int index = _bound != nullptr ? _bound->FindParameter(parameter) : -1;
  return index >= 0 && _values[index] != 0;
}

const AnimatorState* Animator::currentState() {
  BindIfChanged();
  if (_bound == nullptr || _state < 0 || _state >= static_cast<int>(_bound->states.size())) {
    return nullptr;
  }
  return &_bound->states[_state];
}

float Animator::normalizedTime() {
  const AnimatorState* state = currentState();
  return state != nullptr ? _playback.NormalizedTime(state->motion) : 0.0f;
}

void Animator::OnUpdate() {
  const AnimatorState* state = currentState();
  if (state == nullptr) return;
  // A delta of 0.02 with speeds 2 and 0.5 gives 0.02 seconds; Advance treats a negative product as
  // 0.
  const double seconds = static_cast<double>(engine().time.deltaTime()) * speed * state->speed;
  _playback.Advance(state->motion, seconds, _events);
}

}  // namespace sf
