/*
 * Checks how events call their handlers: in the order added, without those whose owner is
 * destroyed, and with changes made to the list during a run. Handlers write to the shared journal,
 * whose lines the tests compare.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

class Events : public ::testing::Test, public EngineFixture {};

TEST_F(Events, HandlersRunInOrderAndDestroyedOwnersAreSkipped) {
  Event<int> onScore;
  SceneObject* first = engine.CreateObject("first");
  SceneObject* second = engine.CreateObject("second");
  onScore.Add(first, [](int v) { Journal().push_back("first " + std::to_string(v)); });
  onScore.Add([](int v) { Journal().push_back("static " + std::to_string(v)); });
  onScore.Add(second, [](int v) { Journal().push_back("second " + std::to_string(v)); });
  onScore.Invoke(1);
  engine.DestroyImmediate(first);
  onScore.Invoke(2);
  EXPECT_EQ(Journal(), (Strings{"first 1", "static 1", "second 1", "static 2", "second 2"}));
  // The destroyed owner's handler is no longer counted; the static one and the second remain.
  EXPECT_EQ(onScore.Count(), 2u);
}

TEST_F(Events, HandlersAddedOrRemovedWhileRunning) {
  Event<> onEnd;
  // Declared before the first handler because that lambda captures it by reference; its value is
  // set below, before Invoke.
  SubscriptionId later = 0;
  onEnd.Add([&] {
    Journal().push_back("a");
    onEnd.Add([] { Journal().push_back("added"); });  // waits for the next run
    onEnd.Remove(later);                              // not called even in this run
  });
  later = onEnd.Add([] { Journal().push_back("removed"); });
  onEnd.Invoke();
  onEnd.Invoke();
  // The second run calls the handler added in the first and adds another, which stays waiting, so
  // "added" appears once.
  EXPECT_EQ(Journal(), (Strings{"a", "a", "added"}));
}

TEST_F(Events, BoundHandlerGetsItsTargetAtCallTime) {
  Event<float> onValue;
  SceneObject* target = engine.CreateObject("target");
  onValue.Bind(target, [](Object& bound, float v) {
    // The cast to int makes the text "3" and not "3.000000".
    Journal().push_back(static_cast<SceneObject&>(bound).name + " " + std::to_string(int(v)));
  });
  onValue.Invoke(3);
  EXPECT_EQ(Journal(), Strings{"target 3"});
}

}  // namespace
}  // namespace sf::test
