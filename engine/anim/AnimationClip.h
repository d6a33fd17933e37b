#pragma once

#include <string>
#include <vector>

namespace sf {

// A moment in a clip that calls the listeners registered under `function` (see AnimationEvents).
struct AnimationEventKey {
  float time = 0;
  std::string function;
  bool operator==(const AnimationEventKey&) const = default;
};

// A named motion the front end plays (running, aiming, a jump). The engine does not pose
// bones; it keeps the clip's time so the front end can, and fires the clip's events on time.
// A length of 0 is a still pose.
struct AnimationClip {
  std::string name;
  float length = 0;
  bool loop = true;
  std::vector<AnimationEventKey> events;
  bool operator==(const AnimationClip&) const = default;
};

}  // namespace sf
