#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/framework/SA.h"
#include "game/shooting/EnemyWaveLink.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {

// A wave that records what the avatar asks of it and offers a list of stickmen to aim at.
class FakeWave : public sf::Component, public EnemyWaveLink {
 public:
  std::vector<std::string> calls;
  bool hasMonster = true;
  std::vector<glm::vec3> stickmen;

  void OnCreate() override { EnemyWaveLink::Register(*this, *this); }
  void StartMoving(bool move) override { calls.push_back(move ? "move" : "halt"); }
  int CurrentStickmanCount() const override {
    return hasMonster ? static_cast<int>(stickmen.size()) : -1;
  }
  // at(): an index past the list fails the test instead of reading past it.
  glm::vec3 CurrentStickmanPosition(int index) const override { return stickmen.at(index); }
};

// An engine with input played from a script and a physics world, inside a level being played.
class ShootingFixture : public sf::test::EngineFixture {
 public:
  ShootingFixture() {
    engine.AddSystem(physics);
    engine.AddSystem(input);
    input.AddSource(script);
    SA::SetIsGame(true);
  }
  ~ShootingFixture() {
    SA::SetIsGame(false);
    input.RemoveSource(script);
    engine.RemoveSystem(input);
    engine.RemoveSystem(physics);
  }

  // An object made inactive, so fields can be set before its components' OnCreate.
  sf::SceneObject* Inactive(const std::string& name, sf::Transform* parent = nullptr) {
    sf::SceneObject* object = engine.CreateObject(name, parent);
    object->SetActive(false);
    return object;
  }
  uint64_t frame() const { return engine.time.frameCount(); }

  sf::PhysicsWorld physics;
  sf::Input input{engine};
  sf::ScriptedInput script;
};

}  // namespace stickfall::test
