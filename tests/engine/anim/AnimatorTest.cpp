/*
 * Drives an animator and a clip player through an engine stepped frame by frame, and checks which
 * state or clip is current, how far its time has run and which timed events fired. Two fixtures
 * build the objects under test: one around a controller whose rules choose states from boolean
 * parameters, the other around two clips played by name. Listeners append to a shared journal, so
 * its contents give both the count and the order of events; the expected lists count on it being
 * empty when a test begins.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

// The shape of a monster's controller: a limp on either side, down beating both.
AnimatorController MonsterController() {
  AnimatorController c;
  c.name = "Monster";
  c.parameters = {{"isDown"}, {"isInjuredLeft"}, {"isInjuredRight"}};
  // Walk loops and has its event half way; Down does not loop, and its event sits exactly on its 2
  // s end.
  c.states = {{"Walk", {"walk", 1.0f, true, {{0.5f, "Step"}}}, 1},
              {"LimpLeft", {"limpLeft", 1.2f, true, {}}, 1},
              {"LimpRight", {"limpRight", 1.2f, true, {}}, 1},
              {"Down", {"down", 2.0f, false, {{2.0f, "Landed"}}}, 1}};
  // Order is priority: with both injuries set the left rule is met first, so LimpLeft wins over
  // LimpRight.
  c.rules = {{{{"isDown", true}}, "Down"},
             {{{"isInjuredLeft", true}}, "LimpLeft"},
             {{{"isInjuredRight", true}}, "LimpRight"}};
  c.defaultState = "Walk";
  return c;
}

class Animators : public ::testing::Test, public EngineFixture {
 protected:
  Animator* Make(const AnimatorController& c) {
    auto* animator = engine.CreateObject("monster")->AddComponent<Animator>();
    // The animator gets the controller's address, so the caller must keep the controller alive
    // while the animator runs.
    animator->controller = &c;
    return animator;
  }
  AnimatorController controller = MonsterController();
};

TEST_F(Animators, ParametersChooseStatesByFirstHoldingRule) {
  struct Case {
    bool down, left, right;
    const char* state;
  };
  const Case cases[] = {{false, false, false, "Walk"},     {false, true, false, "LimpLeft"},
                        {false, false, true, "LimpRight"}, {false, true, true, "LimpLeft"},
                        {true, true, false, "Down"},       {true, false, false, "Down"}};
  Animator* animator = Make(controller);
  // One animator goes through all the rows, so each row sets all three parameters to clear what
  // the row before left. No frame is stepped before the check: SetBool itself must choose the
  // state.
  for (const Case& c : cases) {
    animator->SetBool("isDown", c.down);
    animator->SetBool("isInjuredLeft", c.left);
    animator->SetBool("isInjuredRight", c.right);
    ASSERT_NE(animator->currentState(), nullptr);
    EXPECT_EQ(animator->currentState()->name, c.state)
        << c.down << c.left << c.right;
  }
}

TEST_F(Animators, StateTimeRunsWhileEnabledAndRestartsOnChange) {
  Animator* animator = Make(controller);
  // 30 frames of 1/60 s make 0.5 s, which is also half of the 1 s walk.
  Frames(30);
  EXPECT_NEAR(animator->stateTime(), 0.5, 1e-6);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);

  animator->SetEnabled(false);
  animator->SetBool("isInjuredRight", true);  // taken, but the state waits for enabling
  Frames(30);
  EXPECT_EQ(animator->currentState()->name, "Walk");
  EXPECT_NEAR(animator->stateTime(), 0.5, 1e-6);
  EXPECT_TRUE(animator->GetBool("isInjuredRight"));

  // Enabling applies the parameter set meanwhile at once, before any frame, and the new state
  // starts from 0 rather than from Walk's 0.5 s.
  animator->SetEnabled(true);
  EXPECT_EQ(animator->currentState()->name, "LimpRight");
  EXPECT_EQ(animator->stateTime(), 0);
  animator->SetBool("isInjuredRight", true);  // no change, no restart
  Frames(6);
  EXPECT_NEAR(animator->stateTime(), 0.1, 1e-6);
}

TEST_F(Animators, UnknownParameterIsReportedAndChangesNothing) {
  Animator* animator = Make(controller);
  LogCapture log;
  // Differs from the real parameter only in its small "l": names are matched by case.
  animator->SetBool("isInjuredleft", true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Animator on 'monster' has no parameter 'isInjuredleft'"));
  EXPECT_FALSE(animator->GetBool("isInjuredleft"));
  EXPECT_EQ(animator->currentState()->name, "Walk");
}

TEST_F(Animators, ControllerCheckNamesMissingStatesAndParameters) {
  AnimatorController broken = MonsterController();
  // The fourth rule, reported as rule 3 because rules are counted from 0. It is wrong in both its
  // state and its parameter, and a single Check must report both.
  broken.rules.push_back({{{"isDaed", true}}, "Dead"});
  LogCapture log;
  EXPECT_TRUE(controller.Check());
  EXPECT_FALSE(broken.Check());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Animator controller 'Monster': rule 3 names no "
                                            "state 'Dead'"));
  EXPECT_TRUE(log.Contains("Animator controller 'Monster': rule 3 tests no parameter 'isDaed'"));
}

TEST_F(Animators, StateEventsFireOncePerPassAndSingleMotionsHoldTheirEnd) {
  Animator* animator = Make(controller);
  animator->animationEvents().Listen("Step").Add([] { Journal().push_back("step"); });
  animator->animationEvents().Listen("Landed").Add([] { Journal().push_back("landed"); });
  // The third step falls on the very last frame, so an event counts as soon as its time is
  // reached.
  Frames(150);  // 2.5 cycles of the 1 s walk: steps at 0.5, 1.5 and 2.5 s
  EXPECT_EQ(Journal(), (Strings{"step", "step", "step"}));

  Journal().clear();
  animator->SetBool("isDown", true);
  // 10 s, five times the length of Down: its end event must not fire again while the end is held.
  Frames(600);
  EXPECT_EQ(Journal(), Strings{"landed"});
  EXPECT_EQ(animator->normalizedTime(), 1.0f);
}

class Animations : public ::testing::Test, public EngineFixture {
 protected:
  Animation* Make(bool play) {
    auto* object = engine.CreateObject("ragdoll");
    // Kept inactive until the clips, the flag and the listeners are in place, so that automatic
    // play finds its clip and the event at 0 s is heard.
    object->SetActive(false);
    auto* animation = object->AddComponent<Animation>();
    // Event times are in seconds, not fractions: "End" at 0.5 is the end of the 0.5 s clip.
    animation->clips = {{"wobble", 1.0f, true, {{0.0f, "Start"}}},
                        {"shrink", 0.5f, false, {{0.25f, "Half"}, {0.5f, "End"}}}};
    animation->clip = "wobble";
    animation->playAutomatically = play;
    animation->animationEvents().Listen("Start").Add([] { Journal().push_back("start"); });
    animation->animationEvents().Listen("Half").Add([] { Journal().push_back("half"); });
    animation->animationEvents().Listen("End").Add([] { Journal().push_back("end"); });
    object->SetActive(true);
    return animation;
  }
};

TEST_F(Animations, NamedClipsPlayAndSingleClipsEnd) {
  Animation* animation = Make(false);
  EXPECT_FALSE(animation->isPlaying());
  ASSERT_TRUE(animation->Play("shrink"));
  Frames(15);  // 0.25 s
  EXPECT_EQ(Journal(), Strings{"half"});
  EXPECT_TRUE(animation->IsPlaying("shrink"));
  // Reaching the end fires its event and stops the clip, yet the normalized time stays at 1
  // instead of going back to 0.
  Frames(15);
  EXPECT_EQ(Journal(), (Strings{"half", "end"}));
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_EQ(animation->normalizedTime(), 1.0f);

  LogCapture log;
  EXPECT_FALSE(animation->Play("spin"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animation on 'ragdoll' has no clip 'spin'"));
}

TEST_F(Animations, PlaysAutomaticallyAndDisablingPauses) {
  Animation* animation = Make(true);
  EXPECT_TRUE(animation->IsPlaying("wobble"));
  Frames(30);
  animation->SetEnabled(false);
  Frames(30);
  EXPECT_NEAR(animation->time(), 0.5, 1e-6);
  animation->SetEnabled(true);  // goes on, does not restart
  // 30 + 45 frames make 1.25 s, a quarter into the second pass; a restart on enabling would give
  // 0.75.
  Frames(45);
  EXPECT_NEAR(animation->normalizedTime(), 0.25f, 1e-5f);
  EXPECT_EQ(Journal(), (Strings{"start", "start"}));  // at 0 s and at the wrap at 1 s
}

TEST_F(Animations, ListenerRestartingTheClipDropsTheRestOfTheStep) {
  Animation* animation = Make(false);
  animation->animationEvents().Listen("Half").Add([animation] { animation->Play("shrink"); });
  animation->Play("shrink");
  // The 0.05 s left of the 0.3 s step after the event is not given to the new play, so its time is
  // exactly 0.
  Frames(1, 0.3);  // passes 0.25, whose listener restarts: "End" belongs to the old play
  EXPECT_EQ(Journal(), Strings{"half"});
  EXPECT_EQ(animation->time(), 0);
  EXPECT_TRUE(animation->IsPlaying("shrink"));
}

TEST_F(Animations, CopiesPlayTheirOwnClipsWithoutTheOriginalsListeners) {
  Animation* original = Make(false);
  SceneObject* copy = engine.Instantiate(original->gameObject());
  Animation* copied = copy->GetComponent<Animation>();
  original->clips[1].length = 99;  // the copy must not read the original's clips
  ASSERT_TRUE(copied->Play("shrink"));
  // 0.5 s ends the copy's own clip; had it shared the original's 99 s length, it would still be
  // playing.
  Frames(30);
  EXPECT_FALSE(copied->isPlaying());
  EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace sf::test
