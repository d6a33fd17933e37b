#pragma once

#include "engine/input/Input.h"
#include "engine/input/PhysicsPointerTargets.h"
#include "engine/input/PointerEventSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Screen.h"

namespace sf {
class Engine;
}

namespace stickfall {

// The engine systems the game runs with, windowed or headless, added in frame order: input is
// sampled, physics steps, pointer events go out. The window adds its renderer after these.
// Made after the engine and gone before it: going, it unloads every scene while the systems
// still exist, then takes them out of the engine.
class EngineSystems {
 public:
  explicit EngineSystems(sf::Engine& engine);
  ~EngineSystems();
  EngineSystems(const EngineSystems&) = delete;
  EngineSystems& operator=(const EngineSystems&) = delete;

  sf::Screen screen;
  sf::Input input;
  sf::PhysicsWorld physics;
  sf::PhysicsPointerTargets pointerTargets{physics};
  sf::PointerEventSystem pointerEvents;

 private:
  sf::Engine& _engine;
};

}  // namespace stickfall
