/*
 * Looks up parameters and states by name, and checks that the rules and the default refer to names
 * that exist. Both lookups are linear and return the index of the first match or -1, which Check
 * takes as a fault. Check goes on after a fault, so one call reports them all.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace sf {

int AnimatorController::FindParameter(std::string_view parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameter) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindState(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == state) return static_cast<int>(i);
  }
  return -1;
}

bool AnimatorController::Check() const {
  bool good = true;
  auto report = [&](const std::string& text) {
    Log::Error("Animator controller '" + name + "': " + text);
    good = false;
  };
  if (FindState(defaultState) < 0) report("default state '" + defaultState + "' is not a state");
  for (size_t i = 0; i < rules.size(); ++i) {
    // Rules have no names, so messages give their index from 0: the second is "rule 1".
    const std::string where = "rule " + std::to_string(i);
    if (FindState(rules[i].state) < 0) report(where + " names no state '" + rules[i].state + "'");
    for (const AnimatorCondition& condition : rules[i].when) {
      if (FindParameter(condition.parameter) < 0) {
        report(where + " tests no parameter '" + condition.parameter + "'");
      }
    }
  }
  return good;
}

}  // namespace sf
