/*
 * Steps an engine frame by frame and compares the journal of hook calls with the expected order.
 * Tests attach labelled Recording components through Record, switch or destroy objects, and
 * advance with Frames. Create and enable are noted at once on an active object, while start waits
 * for a frame. Destroy takes effect at the end of a frame and DestroyImmediate without waiting for
 * it, so the place of each Frames call decides what a test sees.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

class Lifecycle : public ::testing::Test, public EngineFixture {};

TEST_F(Lifecycle, OneFrameRunsHooksInFrameOrder) {
  engine.time.SetFixedDeltaTime(1.0 / 60.0);  // exactly one physics step per frame
  // Physics steps are noted on request; the other tests do not ask for them and expect no such
  // entries.
  Recording::notePhysics = true;
  Record(engine.CreateObject("a"), "a");
  Record(engine.CreateObject("b"), "b");
  EXPECT_EQ(Journal(), (Strings{"a.create", "a.enable", "b.create", "b.enable"}));
  Journal().clear();
  Frames(2);
  // Each phase finishes for both objects before the next begins. The first frame gives 8 entries,
  // 2 of them start, which comes even before physics; the second gives 6.
  EXPECT_EQ(Journal(),
            (Strings{"a.start", "b.start", "a.physics", "b.physics", "a.update", "b.update",
                     "a.late", "b.late", "a.physics", "b.physics", "a.update", "b.update",
                     "a.late", "b.late"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveRunsCreationOnFirstActivation) {
  SceneObject* object = engine.CreateObject("pool");
  // Switched off before the component is added, so create and enable are held back and three
  // frames leave the journal empty.
  object->SetActive(false);
  Record(object, "p");
  Frames(3);
  EXPECT_TRUE(Journal().empty());

  object->SetActive(true);
  Frames(1);
  object->SetActive(false);
  Frames(1);
  object->SetActive(true);
  Frames(1);
  engine.Destroy(object);
  EXPECT_EQ(Journal().back(), "p.late");  // destroy waits for the end of the frame
  Frames(1);
  // The second activation adds enable but neither create nor start, which happen once. After
  // Destroy the object still gets one more update and late before disable and destroy.
  EXPECT_EQ(Journal(), (Strings{"p.create", "p.enable", "p.start", "p.update", "p.late",
                                "p.disable", "p.enable", "p.update", "p.late", "p.update",
                                "p.late", "p.disable", "p.destroy"}));
}

TEST_F(Lifecycle, StartRunsOnceAndWaitsUntilEnabled) {
  SceneObject* object = engine.CreateObject("o");
  Recording* recording = Record(object, "r");
  // Create and enable have already run here, but start has not. It stays pending through two
  // disabled frames and runs in the first frame after enabling; the later off and on does not
  // repeat it.
  recording->SetEnabled(false);
  Frames(2);
  recording->SetEnabled(true);
  Frames(1);
  recording->SetEnabled(false);
  recording->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Journal(), (Strings{"r.create", "r.enable", "r.disable", "r.enable", "r.start",
                                "r.update", "r.late", "r.disable", "r.enable", "r.update",
                                "r.late"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesItsChildren) {
  SceneObject* parent = engine.CreateObject("parent");
  SceneObject* child = engine.CreateObject("child", &parent->transform());
  Record(child, "c");
  Frames(1);
  Journal().clear();
  parent->SetActive(false);
  // The child's own switch stays on; activeInHierarchy also takes the parents into account.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  Frames(1);
  EXPECT_EQ(Journal(), (Strings{"c.disable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void OnUpdate() override {
      // Create and enable run inside this call, during the first frame's update. The single start,
      // update and late in the journal all come from the second frame.
      if (!done) EngineFixture::Record(engine().CreateObject("late"), "late");
      done = true;
    }
  };
  engine.CreateObject("spawner")->AddComponent<Spawner>();
  Frames(2);
  EXPECT_EQ(Journal(), (Strings{"late.create", "late.enable", "late.start", "late.update",
                                "late.late"}));
}

TEST_F(Lifecycle, DestroyingAParentDestroysChildrenAndEmptiesRefs) {
  SceneObject* parent = engine.CreateObject("parent");
  SceneObject* child = engine.CreateObject("child", &parent->transform());
  // Both refs lead below the object that is destroyed, so their emptying shows that destruction
  // reaches children and their components.
  Ref<SceneObject> childRef = child;
  Ref<Recording> recordingRef = Record(child, "c");
  Frames(1);
  engine.Destroy(parent);
  EXPECT_TRUE(childRef);  // still there until the end of the frame
  Frames(1);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recordingRef);
  EXPECT_TRUE(engine.scenes.activeScene().rootTransforms().empty());
}

TEST_F(Lifecycle, DestroyImmediateDuringUpdateIsSafe) {
  struct Killer : Component {
    Ref<SceneObject> victim;
    // The ref is empty from the second frame on, so the call is then made with null.
    void OnUpdate() override { engine().DestroyImmediate(victim.Get()); }
  };
  auto* killer = engine.CreateObject("killer")->AddComponent<Killer>();
  SceneObject* victim = engine.CreateObject("victim");
  Record(victim, "v");
  // Both objects start before either updates, which is why the victim still has a start entry.
  killer->victim = victim;
  Frames(2);
  // The victim's update comes after the killer's in creation order, so it never runs.
  EXPECT_EQ(Journal(), (Strings{"v.create", "v.enable", "v.start", "v.disable", "v.destroy"}));
  EXPECT_FALSE(killer->victim);
}

TEST_F(Lifecycle, RefOfReusedSlotStaysEmpty) {
  SceneObject* first = engine.CreateObject("first");
  const uint32_t slot = first->Slot();
  Ref<SceneObject> stale = first;
  engine.DestroyImmediate(first);
  Frames(1);
  SceneObject* second = engine.CreateObject("second");
  ASSERT_EQ(second->Slot(), slot);  // the table hands the freed slot out again
  EXPECT_FALSE(stale);
  // A new ref to the same slot resolves while the old one stays empty, so the slot number alone
  // cannot decide whether a ref is alive.
  EXPECT_EQ(Ref<SceneObject>(second).Get(), second);
}

}  // namespace
}  // namespace sf::test
