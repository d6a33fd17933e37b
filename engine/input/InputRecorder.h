#pragma once

#include <cstdint>

#include "engine/input/InputEvent.h"

namespace sf {

// Told of everything Input applies, whatever its source (the window, a script, the autopilot), so
// a run can be written down and played again. It only watches: what it is told has already been
// decided, and nothing it does reaches the game's input.
class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  // Step 1 of `frame` begins: nothing of this frame has been applied or asked of the sources yet,
  // so the world is as the previous frame left it.
  virtual void OnFrame(uint64_t frame) { (void)frame; }
  // One event of `frame`, in the order it is applied (after several moves of one pointer within
  // a frame were merged, and without what a full queue dropped).
  virtual void OnEvent(uint64_t frame, const InputEvent& event) = 0;
};

}  // namespace sf
