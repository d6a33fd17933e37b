/*
 * Brackets the world between two marks in the engine's list and sums the time between them over a
 * frame's steps.
 */
#include "app/inspector/PhysicsStepClock.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace stickfall {

PhysicsStepClock::PhysicsStepClock(sf::Engine& engine, sf::PhysicsWorld& world)
    : _engine(engine), _world(world) {
  _begin.clock = this;
  _end.clock = this;
  _engine.RemoveSystem(_world);
  _engine.AddSystem(_begin);
  _engine.AddSystem(_world);
  _engine.AddSystem(_end);
}

PhysicsStepClock::~PhysicsStepClock() {
  // The marks are members, so they leave the engine before they die; the world stays registered.
  _engine.RemoveSystem(_end);
  _engine.RemoveSystem(_begin);
}

double PhysicsStepClock::TakeFrameSeconds() {
  const double seconds = _seconds;
  // A second call before another step returns 0 and zeroes this count too.
  _lastSteps = _steps;
  _seconds = 0;
  _steps = 0;
  return seconds;
}

}  // namespace stickfall
