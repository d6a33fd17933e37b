#pragma once

#include <chrono>

#include "engine/core/EngineSystem.h"

namespace sf {
class Engine;
class PhysicsWorld;
}  // namespace sf

namespace stickfall {

// Times the physics world's share of each frame for the inspector: the simulation and the
// contact delivery of every fixed step. Two marks sit around the world in the engine's system
// list, so the world is moved to the end of it when the clock starts (and stays there). No
// other system works in the physics steps, so the move changes nothing the game sees.
class PhysicsStepClock {
 public:
  PhysicsStepClock(sf::Engine& engine, sf::PhysicsWorld& world);
  ~PhysicsStepClock();
  PhysicsStepClock(const PhysicsStepClock&) = delete;
  PhysicsStepClock& operator=(const PhysicsStepClock&) = delete;

  // Seconds the world took in the last frame, then zero until the next step.
  double TakeFrameSeconds();
  int stepsLastFrame() const { return _lastSteps; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Begin : sf::EngineSystem {
    PhysicsStepClock* clock = nullptr;
    void SimulatePhysics(float) override { clock->_start = Clock::now(); }
  };
  struct End : sf::EngineSystem {
    PhysicsStepClock* clock = nullptr;
    void DeliverPhysicsEvents() override {
      clock->_seconds += std::chrono::duration<double>(Clock::now() - clock->_start).count();
      ++clock->_steps;
    }
  };

  sf::Engine& _engine;
  sf::PhysicsWorld& _world;
  Begin _begin;
  End _end;
  Clock::time_point _start{};
  double _seconds = 0;
  int _steps = 0;
  int _lastSteps = 0;
};

}  // namespace stickfall
