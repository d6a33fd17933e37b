#include "game/framework/GameSession.h"

#include "engine/assets/AssetWatcher.h"
#include "engine/assets/SceneList.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/framework/GameContent.h"

namespace stickfall {

GameSession::GameSession(sf::Engine& engineToUse, const GameSessionOptions& options)
    : engine(engineToUse), input(engineToUse), pointers(engineToUse) {
  if (!options.device.empty()) screen.ApplyProfile(options.device);
  // Input is sampled before the physics steps, pointer events after them: the order the frame
  // gives, whatever order the systems are added in.
  engine.AddSystem(screen);
  engine.AddSystem(input);
  engine.AddSystem(physics);
  engine.AddSystem(pointers);
  pointers.SetTargetFinder(&_targets);
  pointers.targetLayers = sf::PhysicsPointerTargets::TargetLayers();
  if (options.watchContent) {
    _watcher = std::make_unique<sf::AssetWatcher>(engine);
    engine.AddSystem(*_watcher);
  }
  RegisterGameContent();
}

GameSession::~GameSession() {
  // Objects go before the systems they registered with.
  engine.scenes.UnloadAll();
  engine.FlushDestroys();
  if (_watcher) engine.RemoveSystem(*_watcher);
  engine.RemoveSystem(pointers);
  engine.RemoveSystem(physics);
  engine.RemoveSystem(input);
  engine.RemoveSystem(screen);
}

bool GameSession::Start(int buildIndex) {
  if (!sf::SceneList::Register(engine.scenes)) return false;
  if (!engine.scenes.IsRegistered(buildIndex)) {
    sf::Log::Error("The scene list has no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  engine.scenes.LoadScene(buildIndex);
  engine.Step(0);  // the load happens at the end of this first frame
  return true;
}

}  // namespace stickfall
