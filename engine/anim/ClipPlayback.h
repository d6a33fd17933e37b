#pragma once

#include <cstdint>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvents.h"

namespace sf {

// Where one clip is in its play, and which of its events are due. Time is kept unwrapped in
// double precision so a loop that runs for a whole level neither drifts nor skips events.
class ClipPlayback {
 public:
  // From time 0; events at time 0 fire on the first Advance.
  void Restart() {
    _time = 0;
    _started = false;
    _finished = false;
    ++_generation;
  }

  // Moves on by seconds (not negative) and fires every event passed, in time order. A
  // listener may restart or stop the playback; the remaining events of this step are then
  // dropped, since they belong to a play that no longer runs.
  void Advance(const AnimationClip& clip, double seconds, AnimationEvents& events);

  double time() const { return _time; }
  // Seconds into the current cycle: wrapped for a loop, held at the end otherwise.
  double ClipTime(const AnimationClip& clip) const;
  // 0..1 through the current cycle; 1 for a finished clip, 0 for a still pose.
  float NormalizedTime(const AnimationClip& clip) const;
  // A clip that does not loop has reached its end.
  bool finished() const { return _finished; }

 private:
  double _time = 0;
  bool _started = false;
  bool _finished = false;
  uint32_t _generation = 0;
};

}  // namespace sf
