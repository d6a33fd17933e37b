/*
 * Moves a clip's time forward and fires the events in the stretch just covered. A loop's time
 * grows without wrapping, and ClipTime wraps it on request; any other clip stops at its length and
 * ignores Advance until Restart. The new time is stored before listeners run, so a restart made by
 * one is not overwritten.
 */
#include "engine/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

namespace sf {
namespace {

// A tiny looping clip under a long step would fire its events many times over; beyond this
// many cycles in one step the older ones are skipped (nobody could see them anyway).
constexpr int64_t kMaxCyclesPerStep = 16;

// A loop of no length would mean dividing by 0, so it counts as a single play and finishes on its
// first Advance.
bool Loops(const AnimationClip& clip) { return clip.loop && clip.length > 0; }

}  // namespace

void ClipPlayback::Advance(const AnimationClip& clip, double seconds, AnimationEvents& events) {
  if (_finished) return;
  const double from = _time;
  double to = _time + std::max(0.0, seconds);
  const bool loops = Loops(clip);
  if (!loops && to >= clip.length) {
    to = clip.length;
    _finished = true;
  }
  // Later steps leave out their start, which the previous step already covered; only the first
  // includes it, so that events at time 0 fire.
  const bool includeFrom = !_started;
  _started = true;
  _time = to;
  if (clip.events.empty()) return;

  const uint32_t generation = _generation;
  auto due = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
  auto fireCycle = [&](double offset) {
    for (const AnimationEventKey& key : clip.events) {
      const double at = offset + key.time;
      if (!due(at)) continue;
      events.Fire(key.function);
      if (_generation != generation) return false;
    }
    return true;
  };

  if (!loops) {
    fireCycle(0);
    return;
  }
  const double length = clip.length;
  // With length 1, a step from 0.9 to 2.1 visits cycles 0 to 2; an event at 0.5 fires once, at
  // 1.5.
  const int64_t last = static_cast<int64_t>(std::floor(to / length));
  const int64_t first =
      std::max(static_cast<int64_t>(std::floor(from / length)), last - kMaxCyclesPerStep);
  for (int64_t cycle = first; cycle <= last; ++cycle) {
    if (!fireCycle(static_cast<double>(cycle) * length)) return;
  }
}

double ClipPlayback::ClipTime(const AnimationClip& clip) const {
  if (clip.length <= 0) return 0;
  if (!Loops(clip)) return std::min(_time, static_cast<double>(clip.length));
  return std::fmod(_time, static_cast<double>(clip.length));
}

float ClipPlayback::NormalizedTime(const AnimationClip& clip) const {
  if (clip.length <= 0) return _finished ? 1.0f : 0.0f;
  if (_finished) return 1.0f;
  return static_cast<float>(ClipTime(clip) / clip.length);
}

}  // namespace sf
