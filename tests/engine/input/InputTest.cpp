#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

class InputFixture : public EngineFixture, public ::testing::Test {
 protected:
  InputFixture() {
    engine.AddSystem(input);
    input.AddSource(script);
  }
  ~InputFixture() override { engine.RemoveSystem(input); }

  // What the primary pointer did in the frame just run: "p" pressed, "h" held, "r" released.
  std::string Primary() const {
    std::string state;
    if (input.primaryPressed()) state += "p";
    if (input.primaryHeld()) state += "h";
    if (input.primaryReleased()) state += "r";
    return state.empty() ? "-" : state;
  }
  std::vector<std::string> PlayPrimary(int frames) {
    std::vector<std::string> states;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      states.push_back(Primary());
    }
    return states;
  }

  Input input{engine};
  ScriptedInput script;
};

TEST_F(InputFixture, PressHoldAndReleaseAreReadPerFrame) {
  script.Down(1, {10, 20}).Move(2, {30, 40}).Up(4, {50, 60});
  script.Down(6, {1, 1}).Up(6, {2, 2});  // a tap inside one frame
  script.Tap(8, {5, 5});
  const std::vector<std::string> expected = {"-", "ph", "h", "h", "r", "-", "pr", "-", "ph", "r", "-"};
  EXPECT_EQ(PlayPrimary(11), expected);
}

TEST_F(InputFixture, PositionsFollowThePrimaryPointerAndStayAfterRelease) {
  script.Drag(0, {100, 100}, {200, 300}, 4);
  std::vector<glm::vec2> positions;
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    positions.push_back(input.pointerPosition());
  }
  const std::vector<glm::vec2> expected = {{100, 100}, {125, 150}, {150, 200}, {175, 250},
                                           {200, 300}, {200, 300}, {200, 300}};
  EXPECT_EQ(positions, expected);
  EXPECT_EQ(input.FindPointer(0), nullptr) << "the slot is freed after the release frame";
}

TEST_F(InputFixture, TheFirstFingerIsPrimaryUntilItLifts) {
  script.Down(0, {10, 10}, 7).Down(1, {20, 20}, 8).Up(2, {10, 10}, 7).Down(3, {30, 30}, 9);
  script.Up(4, {20, 20}, 8).Up(4, {30, 30}, 9).Down(5, {40, 40}, 8);
  Frames(2);
  ASSERT_NE(input.FindPointer(8), nullptr);
  EXPECT_TRUE(input.FindPointer(7)->primary);
  EXPECT_FALSE(input.FindPointer(8)->primary);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 10)) << "the second finger does not move it";
  Frames(1);
  EXPECT_TRUE(input.primaryReleased());
  Frames(1);  // finger 7 is gone, 8 is still down: a new finger is not primary
  EXPECT_FALSE(input.FindPointer(9)->primary);
  EXPECT_FALSE(input.primaryHeld());
  EXPECT_TRUE(input.anyHeld());
  Frames(2);  // all up, then a new press is primary again
  EXPECT_TRUE(input.primaryPressed());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(40, 40));
}

TEST_F(InputFixture, KeysArePressedForOneFrameAndCountAsAnyInput) {
  script.PressKey(1, Key::Space).KeyDown(3, Key::A).KeyDown(4, Key::A).KeyUp(5, Key::A);
  std::string log;
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    log += input.keyPressed(Key::Space) ? "S" : input.keyPressed(Key::A) ? "A" : "";
    log += input.keyReleased(Key::Space) || input.keyReleased(Key::A) ? "r" : "";
    log += input.anyHeld() ? "+" : ".";
  }
  // A repeated down of a held key is not a second press.
  EXPECT_EQ(log, ".S+r.A++r..");
}

TEST_F(InputFixture, ScriptActionsPlayByFrameInTheOrderAddedWithinAFrame) {
  script.Up(3, {5, 5}).Down(3, {5, 5});  // up before down: the up finds nothing to release
  script.Down(1, {1, 1}).Up(2, {1, 1});   // added later, plays earlier
  EXPECT_EQ(PlayPrimary(5), (std::vector<std::string>{"-", "ph", "r", "ph", "h"}));
  EXPECT_EQ(script.remaining(), 0u);
  // A pointer that went down in frame 3 and was never released is still held.
  ASSERT_NE(input.FindPointer(0), nullptr);
  EXPECT_TRUE(input.FindPointer(0)->held);
}

TEST_F(InputFixture, ALongFrameFullOfMovesKeepsEveryPressAndRelease) {
  // A frame held up by a scene load gathers hundreds of mouse and finger moves.
  script.Down(1, {0, 0}).Down(1, {0, 0}, 1);
  for (int i = 1; i <= 2000; ++i) {
    script.Move(2, {i, i});
    script.Move(2, {-i, i}, 1);
  }
  script.Up(2, {2000, 2000}).Down(2, {7, 7}, 2).KeyDown(2, Key::Space);
  LogCapture log;
  Frames(3);
  EXPECT_TRUE(input.primaryReleased());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(2000, 2000));
  ASSERT_NE(input.FindPointer(1), nullptr);
  EXPECT_EQ(input.FindPointer(1)->position, glm::vec2(-2000, 2000));
  ASSERT_NE(input.FindPointer(2), nullptr);
  EXPECT_TRUE(input.FindPointer(2)->pressed);
  EXPECT_TRUE(input.keyPressed(Key::Space));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InputFixture, TooManyFingersAreIgnoredWithAWarning) {
  for (int finger = 0; finger <= Input::kMaxPointers; ++finger) {
    script.Down(0, {finger, finger}, finger);
  }
  LogCapture log;
  Frames(1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Input: more than 10 pointers at once; pointer 10 ignored"));
  EXPECT_EQ(input.FindPointer(Input::kMaxPointers), nullptr);
  EXPECT_NE(input.FindPointer(Input::kMaxPointers - 1), nullptr);
}

}  // namespace
}  // namespace sf::test
