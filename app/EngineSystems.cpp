#include "app/EngineSystems.h"

#include "engine/core/Engine.h"

namespace stickfall {

EngineSystems::EngineSystems(sf::Engine& engine)
    : input(engine), pointerEvents(engine), _engine(engine) {
  pointerEvents.SetTargetFinder(&pointerTargets);
  _engine.AddSystem(input);
  _engine.AddSystem(physics);
  _engine.AddSystem(pointerEvents);
  _engine.AddSystem(screen);
}

EngineSystems::~EngineSystems() {
  // Colliders and bodies leave the physics world as their objects go, so the objects go first.
  _engine.scenes.UnloadAll();
  _engine.FlushDestroys();
  _engine.RemoveSystem(screen);
  _engine.RemoveSystem(pointerEvents);
  _engine.RemoveSystem(physics);
  _engine.RemoveSystem(input);
}

}  // namespace stickfall
