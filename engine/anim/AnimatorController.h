#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace sf {

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
};

// A state is a named motion the front end plays. `speed` scales the clip's time.
struct AnimatorState {
  std::string name;
  AnimationClip motion;
  float speed = 1;
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

// "When every condition holds, be in `state`." Rules are tried in order and the first that
// holds wins, so put the strongest state first: dead before down before limping.
struct AnimatorRule {
  std::vector<AnimatorCondition> when;
  std::string state;
};

// The shared description of an animator, written in content: its boolean parameters, its
// states and the rules that pick a state from the parameters. No rule holding means
// `defaultState`. Animators point at one controller; none of them changes it.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorRule> rules;
  std::string defaultState;

  int FindParameter(std::string_view parameter) const;
  int FindState(std::string_view state) const;
  // Logs every rule or default that names a missing state or parameter, with the
  // controller's name; true when there was nothing to report.
  bool Check() const;
};

}  // namespace sf
