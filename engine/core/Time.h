#pragma once

#include <cstdint>

namespace sf {

// Time is counted in whole nanosecond ticks so that the fixed physics step and the timed waits
// never drift with floating-point sums; seconds are derived for the game to read.
using Ticks = int64_t;
constexpr Ticks kTicksPerSecond = 1'000'000'000;
Ticks SecondsToTicks(double seconds);
double TicksToSeconds(Ticks ticks);

class Time {
 public:
  // --- read by the game ---
  // Scaled seconds of this frame; inside a physics step, the fixed step.
  float deltaTime() const { return _inPhysicsStep ? fixedDeltaTime() : _deltaTime; }
  float unscaledDeltaTime() const { return _unscaledDeltaTime; }
  double time() const { return TicksToSeconds(_scaledTicks); }
  double unscaledTime() const { return TicksToSeconds(_unscaledTicks); }
  Ticks scaledTicks() const { return _scaledTicks; }
  Ticks unscaledTicks() const { return _unscaledTicks; }
  float fixedDeltaTime() const { return static_cast<float>(TicksToSeconds(_fixedStep)); }
  uint64_t frameCount() const { return _frameCount; }
  bool inPhysicsStep() const { return _inPhysicsStep; }
  // True between the start and the end of a frame; false between frames (e.g. scene building
  // before the first frame).
  bool inFrame() const { return _inFrame; }

  float timeScale = 1.0f;
  // The longest frame the game is allowed to see; a longer stall is cut to this.
  float maximumDeltaTime = 1.0f / 3.0f;
  // At most this many physics steps run in one frame; time beyond them is dropped.
  int maxPhysicsStepsPerFrame = 8;
  // For the front end: -1 means "as fast as the display allows".
  int targetFrameRate = -1;
  // For the front end: 0 turns vertical sync off, 1 waits for every vertical blank.
  int vSyncCount = 1;

  void SetFixedDeltaTime(double seconds) { _fixedStep = SecondsToTicks(seconds); }

  // --- driven by the engine's frame loop ---
  void BeginFrame(double realSeconds);
  // How many fixed steps are due this frame; consumes them from the accumulator.
  int TakeDuePhysicsSteps();
  void SetInPhysicsStep(bool inStep) { _inPhysicsStep = inStep; }
  void EndFrame() {
    ++_frameCount;
    _inFrame = false;
  }

 private:
  Ticks _scaledTicks = 0;
  Ticks _unscaledTicks = 0;
  Ticks _accumulator = 0;
  Ticks _fixedStep = kTicksPerSecond / 50;
  float _deltaTime = 0;
  float _unscaledDeltaTime = 0;
  uint64_t _frameCount = 0;
  bool _inPhysicsStep = false;
  bool _inFrame = false;
};

}  // namespace sf
