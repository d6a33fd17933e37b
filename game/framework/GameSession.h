#pragma once

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/PhysicsPointerTargets.h"
#include "engine/input/PointerEventSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Screen.h"

namespace sf {
class AssetWatcher;
class Engine;
}

namespace stickfall {

struct GameSessionOptions {
  // A device profile for the screen ("phone-1080x2340"...); empty keeps the default phone. The
  // window front end sets the screen from the window instead.
  std::string device;
  // Reload content files edited while the game runs.
  bool watchContent = false;
};

// The game on an engine: the systems it needs (screen, physics, input, pointer events), the
// content types and the scene list. The executable and the whole-game tests start the game the
// same way, through here.
class GameSession {
 public:
  GameSession(sf::Engine& engine, const GameSessionOptions& options = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Registers the scenes of the scene list and loads the one with the build index (the boot
  // scene, 0, unless a test or tool starts elsewhere). False when the scene list is unusable.
  bool Start(int buildIndex = 0);

  sf::Engine& engine;
  sf::Screen screen;
  sf::PhysicsWorld physics;
  sf::Input input;
  sf::PointerEventSystem pointers;

 private:
  sf::PhysicsPointerTargets _targets{physics};
  std::unique_ptr<sf::AssetWatcher> _watcher;
};

}  // namespace stickfall
