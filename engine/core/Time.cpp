/*
 * Turns real frame durations into scaled and unscaled ticks, and turns the scaled ones into whole
 * physics steps. BeginFrame must run before TakeDuePhysicsSteps, which spends what it accumulated.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace sf {

Ticks SecondsToTicks(double seconds) {
  return static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

double TicksToSeconds(Ticks ticks) {
  return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
}

void Time::BeginFrame(double realSeconds) {
  _inFrame = true;
  const double clamped = std::clamp(realSeconds, 0.0, static_cast<double>(maximumDeltaTime));
  const Ticks unscaled = SecondsToTicks(clamped);
  // A negative timeScale counts as 0, so scaled time never runs backwards.
  const Ticks scaled = SecondsToTicks(clamped * std::max(0.0f, timeScale));
  _unscaledTicks += unscaled;
  _scaledTicks += scaled;
  _accumulator += scaled;
  _unscaledDeltaTime = static_cast<float>(TicksToSeconds(unscaled));
  _deltaTime = static_cast<float>(TicksToSeconds(scaled));
}

int Time::TakeDuePhysicsSteps() {
  if (_fixedStep <= 0) return 0;
  // With a 20 ms step, 50 ms gives 2 steps and keeps 10 ms; 210 ms owes 10, runs 8 and also keeps
  // 10 ms.
  const Ticks due = _accumulator / _fixedStep;
  const int steps = static_cast<int>(std::min<Ticks>(due, maxPhysicsStepsPerFrame));
  _accumulator -= steps * _fixedStep;
  // A frame that owes more steps than the cap drops the rest instead of spiralling.
  if (_accumulator >= _fixedStep) _accumulator %= _fixedStep;
  return steps;
}

}  // namespace sf
