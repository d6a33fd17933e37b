#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

// Writes down what it is told, one word a call: "f3" a frame's start, "3:down0@10,20" an event.
class Notebook : public InputRecorder {
 public:
  void OnFrame(uint64_t frame) override { lines.push_back("f" + std::to_string(frame)); }
  void OnEvent(uint64_t frame, const InputEvent& event) override {
    static const char* kNames[] = {"down", "move", "up", "keydown", "keyup"};
    std::string line = std::to_string(frame) + ":" + kNames[static_cast<int>(event.kind)];
    if (event.IsPointer()) {
      line += std::to_string(event.pointer) + "@" + std::to_string(int(event.position.x)) + "," +
              std::to_string(int(event.position.y));
    } else {
      line += std::to_string(static_cast<int>(event.key));
    }
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

class InputRecorderFixture : public EngineFixture, public ::testing::Test {
 protected:
  InputRecorderFixture() {
    engine.AddSystem(input);
    input.AddSource(script);
    input.SetRecorder(&notebook);
  }
  ~InputRecorderFixture() override { engine.RemoveSystem(input); }

  Input input{engine};
  ScriptedInput script;
  Notebook notebook;
};

// Events from the window (handed in between frames, so queued first) and from a source (asked
// during the frame) reach the recorder in the order they are applied, each under the frame that
// applied it and after that frame's start; several moves of one pointer in a frame are told once.
TEST_F(InputRecorderFixture, ToldOfEveryAppliedEventInOrderWhateverItsSource) {
  script.Down(1, {10, 20}).Up(2, {30, 40});
  Frames(1);  // frame 0
  input.PointerMove(1, {1, 1});
  input.PointerDown(1, {5, 5});
  input.PointerMove(1, {6, 6});
  input.PointerMove(1, {7, 7});
  input.KeyDown(Key::Space);
  Frames(2);  // frames 1 and 2
  const std::vector<std::string> expected{
      "f0",          "f1",         "1:move1@1,1",   "1:down1@5,5",
      "1:move1@7,7", "1:keydown1", "1:down0@10,20", "f2",
      "2:up0@30,40",
  };
  EXPECT_EQ(notebook.lines, expected);
  EXPECT_TRUE(input.keyHeld(Key::Space));
  ASSERT_NE(input.FindPointer(1), nullptr);
  EXPECT_EQ(input.FindPointer(1)->position, glm::vec2(7, 7));
}

// What a full queue drops is not applied, so it is not told either: a replay of the told events
// gives the same frame.
TEST_F(InputRecorderFixture, EventsDroppedByAFullQueueAreNotTold) {
  LogCapture capture;  // the overflow warning
  for (int i = 0; i < Input::kMaxEventsPerFrame + 5; ++i) {
    input.KeyDown(i % 2 == 0 ? Key::A : Key::B);
  }
  Frames(1);
  EXPECT_EQ(notebook.lines.size(), size_t(1 + Input::kMaxEventsPerFrame));
}

TEST_F(InputRecorderFixture, NothingIsToldOnceTheRecorderIsTakenAway) {
  input.SetRecorder(nullptr);
  script.Tap(0, {1, 1});
  Frames(2);
  EXPECT_TRUE(notebook.lines.empty());
}

}  // namespace
}  // namespace sf::test
