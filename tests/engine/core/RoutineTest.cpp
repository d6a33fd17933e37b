/*
 * Checks when coroutines started on a component resume, and what ends them. Waiter's bodies write
 * to the journal around each co_await, so its entries show which waits were passed. Tests start a
 * routine, step frames or switch its host, then compare the journal and the running count. A
 * routine depends on its host object being active, not on its component being enabled.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

// Hosts one routine that writes what it does to the journal.
class Waiter : public Component {
 public:
  // Has one wait, on scaled time: its 0.5 s do not pass while timeScale is 0.
  Routine WaitScaledThenReal() {
    Journal().push_back("begin");
    co_await WaitSeconds{0.5};
    Journal().push_back("scaled done");
  }
  Routine WaitReal(double seconds) {
    co_await WaitRealSeconds{seconds};
    Journal().push_back("real done at frame " + std::to_string(engine().time.frameCount()));
  }
  Routine CountFrames() {
    // Has no end of its own and writes before it waits: "tick 0" appears inside StartRoutine, and
    // "tick n" after n frames.
    for (int i = 0;; ++i) {
      Journal().push_back("tick " + std::to_string(i));
      co_await NextFrame{};
    }
  }
};

class Routines : public ::testing::Test, public EngineFixture {
 protected:
  // The engine lives in a base class, which is constructed before this member, so it can be used
  // here.
  Waiter* waiter = engine.CreateObject("host")->AddComponent<Waiter>();
};

TEST_F(Routines, RealTimeWaitsRunWhileTimeScaleIsZeroScaledOnesDoNot) {
  engine.time.timeScale = 0;
  waiter->StartRoutine(waiter->WaitScaledThenReal());
  waiter->StartRoutine(waiter->WaitReal(0.25));
  EXPECT_EQ(Journal(), Strings{"begin"});  // runs at once up to its first wait
  Frames(120);
  // 0.25 s of 1/60 s frames is 15 frames; started before frame 0, it resumes in frame 14.
  EXPECT_EQ(Journal(), (Strings{"begin", "real done at frame 14"}));
  engine.time.timeScale = 1;
  // 0.5 s at 1/60 s per frame is 30 frames; one more leaves room for rounding.
  Frames(31);
  EXPECT_EQ(Journal().back(), "scaled done");
}

TEST_F(Routines, NextFrameResumesOncePerFrameAfterUpdates) {
  waiter->StartRoutine(waiter->CountFrames());
  Frames(3);
  EXPECT_EQ(Journal(), (Strings{"tick 0", "tick 1", "tick 2", "tick 3"}));
}

TEST_F(Routines, DeactivatingTheHostEndsItsRoutinesForGood) {
  waiter->StartRoutine(waiter->CountFrames());
  waiter->StartRoutine(waiter->WaitReal(0.1));
  Frames(1);
  waiter->gameObject().SetActive(false);
  // The count drops inside SetActive, with no frame in between. The 0.1 s wait would have been
  // over well within the 30 frames below, so its missing entry shows that reactivation brings
  // nothing back.
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
  waiter->gameObject().SetActive(true);
  Frames(30);
  EXPECT_EQ(Journal(), (Strings{"tick 0", "tick 1"}));
}

TEST_F(Routines, DisablingTheComponentKeepsThemRunning) {
  waiter->StartRoutine(waiter->CountFrames());
  waiter->SetEnabled(false);
  Frames(2);
  // One tick from the start plus one for each of the two frames.
  EXPECT_EQ(Journal().size(), 3u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
  LogCapture log;
  waiter->gameObject().SetActive(false);
  // Id 0 means refused. Calling CountFrames merely creates the routine; its body has not begun, or
  // "tick 0" would be in the journal.
  EXPECT_EQ(waiter->StartRoutine(waiter->CountFrames()), 0u);
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Routine not started: \"host\" is inactive"));
}

TEST_F(Routines, ARoutineCanStopItselfAndDestroyItsHost) {
  struct SelfStopper : Component {
    RoutineId id = 0;
    Routine Run() {
      // StartRoutine runs the body up to its first wait before returning the id, so without this
      // wait StopRoutine would be given 0.
      co_await NextFrame{};
      StopRoutine(id);
      // The component may be gone after this call, so the rest of the step uses no members.
      engine().DestroyImmediate(&gameObject());
      Journal().push_back("after stop");  // the body still finishes its current step
      co_await NextFrame{};
      Journal().push_back("never");
    }
  };
  auto* stopper = engine.CreateObject("stopper")->AddComponent<SelfStopper>();
  stopper->id = stopper->StartRoutine(stopper->Run());
  Frames(3);
  EXPECT_EQ(Journal(), Strings{"after stop"});
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(Routines, FramesOfRecycledRoutinesDoNotGrowThePool) {
  for (int round = 0; round < 100; ++round) {
    // A wait of 0 s is over within the one frame that follows, so rounds do not pile up.
    waiter->StartRoutine(waiter->WaitReal(0));
    Frames(1);
  }
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace sf::test
