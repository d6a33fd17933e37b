#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/framework/GameContent.h"
#include "game/shooting/Trigger.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {
namespace {

// A sphere volume over three balls, the first made first (so the overlap lists it first): what
// each physics step reports, with and without an accept filter.
class CatchVolume : public ::testing::Test, public sf::test::EngineFixture {
 protected:
  CatchVolume() {
    RegisterGameContent();
    engine.time.SetFixedDeltaTime(0.02);
    engine.AddSystem(physics);
    for (const char* name : {"Stranger", "Mine 1", "Mine 2"}) {
      sf::SceneObject* ball = engine.CreateObject(name);
      ball->layer = sf::Layers::NameToLayer("Runner");
      ball->AddComponent<sf::SphereCollider>()->isTrigger = true;
    }
    volume = engine.CreateObject("Volume")->AddComponent<Trigger>();
    volume->radius = 1;
    volume->targetLayer = sf::LayerMask::GetMask({"Runner"});
    volume->onTrigger.Add([this](sf::SceneObject& obj) { reported.push_back(obj.name); });
  }
  ~CatchVolume() override { engine.RemoveSystem(physics); }

  // What one physics step reports.
  std::vector<std::string> Step() {
    reported.clear();
    engine.Step(0.02);
    return reported;
  }

  sf::PhysicsWorld physics;
  Trigger* volume = nullptr;
  std::vector<std::string> reported;
};

// Whatever order the overlap lists them in, a filter that accepts one ball gets that ball every
// step; without a filter one ball a step is reported (three with a rocket).
TEST_F(CatchVolume, AFilterLooksPastWhatItRefusesAndProjectilesKeepOneReport) {
  using Names = std::vector<std::string>;
  Step();
  EXPECT_EQ(Step().size(), 1u) << "no filter: the first overlap";
  volume->rocket = true;
  EXPECT_EQ(Step().size(), 3u);
  volume->rocket = false;

  sf::SceneObject* owner = engine.CreateObject("Owner");
  volume->SetAcceptFilter(owner, [](sf::SceneObject& obj) { return obj.name == "Mine 2"; });
  for (int step = 0; step < 5; ++step) EXPECT_EQ(Step(), Names{"Mine 2"}) << step;
  volume->SetAcceptFilter(owner, [](sf::SceneObject& obj) { return obj.name != "Stranger"; });
  volume->rocket = true;
  Names both = Step();
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (Names{"Mine 1", "Mine 2"}));
  volume->rocket = false;

  // An owner gone accepts nothing, rather than calling into it.
  engine.DestroyImmediate(owner);
  EXPECT_EQ(Step(), Names{});
  volume->SetAcceptFilter(nullptr, {});
  EXPECT_EQ(Step().size(), 1u);
}

}  // namespace
}  // namespace stickfall::test
