#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

// Acts on another component from inside its own OnUpdate, once, when armed.
class Actor : public Component {
 public:
  std::function<void()> action;
  void OnUpdate() override {
    if (action) std::exchange(action, nullptr)();
  }
};

// The updates of e, a, b and c, in the journal's order, leaving out everything else.
Strings Updates() {
  Strings updates;
  for (const std::string& line : Journal()) {
    const bool ours = std::string_view("eabc").find(line[0]) != std::string_view::npos;
    if (ours && line.substr(1) == ".update") updates.push_back(line.substr(0, 1));
  }
  return updates;
}

enum class Before { Nothing, Disabled, NeverStarted, ObjectInactive };
enum class Act { Disable, Enable, Deactivate, Activate, DestroyNow, DestroyAtFrameEnd };

struct Case {
  const char* what;
  char target;  // 'e' comes before the actor a, 'b' after it
  Before before;
  Act act;
  Strings sameFrame;  // updates in the frame in which a acts
  Strings nextFrame;
};

// e, a (with the actor), b and c are added in that order, and a acts on e or b in its OnUpdate.
// Whatever was switched on or off, and however long ago, every pass keeps the order in which the
// components were added, calls no component that is off when the pass reaches it, and calls a
// component switched on during the pass when the pass has not yet passed its place.
TEST(HookOrder, APassKeepsCreationOrderWhateverIsSwitchedDuringIt) {
  const Case cases[] = {
      {"switched off, later", 'b', Before::Nothing, Act::Disable, {"e", "a", "c"}, {"e", "a", "c"}},
      {"switched off, already passed", 'e', Before::Nothing, Act::Disable, {"e", "a", "b", "c"},
       {"a", "b", "c"}},
      {"switched back on, later", 'b', Before::Disabled, Act::Enable, {"e", "a", "b", "c"},
       {"e", "a", "b", "c"}},
      {"switched back on, already passed", 'e', Before::Disabled, Act::Enable, {"a", "b", "c"},
       {"e", "a", "b", "c"}},
      {"switched on for the first time, later", 'b', Before::NeverStarted, Act::Enable,
       {"e", "a", "c"}, {"e", "a", "b", "c"}},
      {"object activated again, later", 'b', Before::ObjectInactive, Act::Activate,
       {"e", "a", "b", "c"}, {"e", "a", "b", "c"}},
      {"object activated again, already passed", 'e', Before::ObjectInactive, Act::Activate,
       {"a", "b", "c"}, {"e", "a", "b", "c"}},
      {"object deactivated, later", 'b', Before::Nothing, Act::Deactivate, {"e", "a", "c"},
       {"e", "a", "c"}},
      {"destroyed at once, later", 'b', Before::Nothing, Act::DestroyNow, {"e", "a", "c"},
       {"e", "a", "c"}},
      {"destroyed at the end of the frame, later", 'b', Before::Nothing, Act::DestroyAtFrameEnd,
       {"e", "a", "b", "c"}, {"e", "a", "c"}},
  };
  // With a crowd of other components switched off as well, the idle ones no longer sit in the
  // engine's lists when a acts, so a component switched back on comes back from outside them.
  for (const bool crowdLeft : {false, true}) {
    for (const Case& test : cases) {
      SCOPED_TRACE(std::string(test.what) + (crowdLeft ? ", with a crowd switched off" : ""));
      EngineFixture world;  // a new engine and an empty journal for each case
      Engine& engine = world.engine;
      SceneObject* e = engine.CreateObject("e");
      Recording* early = EngineFixture::Record(e, "e");
      SceneObject* a = engine.CreateObject("a");
      EngineFixture::Record(a, "a");
      auto* actor = a->AddComponent<Actor>();
      SceneObject* b = engine.CreateObject("b");
      Recording* late = EngineFixture::Record(b, "b");
      EngineFixture::Record(engine.CreateObject("c"), "c");
      SceneObject* crowd = engine.CreateObject("crowd");
      for (int i = 0; i < 12; ++i) EngineFixture::Record(crowd, "x");

      SceneObject* targetObject = test.target == 'e' ? e : b;
      Recording* target = test.target == 'e' ? early : late;
      if (test.before == Before::NeverStarted) target->SetEnabled(false);
      engine.Step(EngineFixture::kFrame);
      if (test.before == Before::Disabled) target->SetEnabled(false);
      if (test.before == Before::ObjectInactive) targetObject->SetActive(false);
      if (crowdLeft) crowd->SetActive(false);
      for (int i = 0; i < 3; ++i) engine.Step(EngineFixture::kFrame);

      actor->action = [&] {
        switch (test.act) {
          case Act::Disable: target->SetEnabled(false); break;
          case Act::Enable: target->SetEnabled(true); break;
          case Act::Deactivate: targetObject->SetActive(false); break;
          case Act::Activate: targetObject->SetActive(true); break;
          case Act::DestroyNow: engine.DestroyImmediate(targetObject); break;
          case Act::DestroyAtFrameEnd: engine.Destroy(targetObject); break;
        }
      };
      Journal().clear();
      engine.Step(EngineFixture::kFrame);
      EXPECT_EQ(Updates(), test.sameFrame);
      Journal().clear();
      engine.Step(EngineFixture::kFrame);
      EXPECT_EQ(Updates(), test.nextFrame);
    }
  }
}

// Late updates and physics steps follow the same lists: a component switched off in an update is
// left out of that frame's late updates, and one switched back on between frames keeps its place
// ahead of components added after it.
class HookOrderInOneEngine : public ::testing::Test, public EngineFixture {};

TEST_F(HookOrderInOneEngine, LateUpdatesAndPhysicsStepsKeepTheSameOrder) {
  engine.time.SetFixedDeltaTime(1.0 / 60.0);  // one physics step per frame
  Recording::notePhysics = true;
  SceneObject* first = engine.CreateObject("first");
  Recording* one = Record(first, "1");
  SceneObject* second = engine.CreateObject("second");
  Record(second, "2");
  auto* actor = second->AddComponent<Actor>();
  SceneObject* pool = engine.CreateObject("pool");
  for (int i = 0; i < 12; ++i) Record(pool, "p");
  Frames(1);
  one->SetEnabled(false);
  pool->SetActive(false);
  Frames(3);
  Journal().clear();
  one->SetEnabled(true);
  actor->action = [&] { one->SetEnabled(false); };
  Frames(1);
  EXPECT_EQ(Journal(), (Strings{"1.enable", "1.physics", "2.physics", "1.update", "2.update",
                                "1.disable", "2.late"}));
}

}  // namespace
}  // namespace sf::test
