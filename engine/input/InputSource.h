#pragma once

#include <cstdint>

namespace sf {

class Input;

// Something that produces input by frame number: a script for tests, a replay, the autopilot.
// Input asks every source once per frame, before it applies the frame's events.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Feed this frame's events into input (PointerDown, PointerMove, ..., KeyUp).
  virtual void Emit(uint64_t frame, Input& input) = 0;
};

}  // namespace sf
