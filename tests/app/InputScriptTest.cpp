// The --input file: what a line means, which lines are refused (and where), and a headless run of
// the shipped game driven by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "game/framework/GameSession.h"
#include "tests/support/GameFixture.h"

namespace stickfall {
namespace {

using Kind = InputScript::Kind;

// The seven lines give five actions: the comment line and the blank one yield nothing, a trailing
// comment or a carriage return is dropped, and two actions may share frame 60.
TEST(InputScript, ReadsPressMoveAndReleaseWithCommentsAndBlankLines) {
  InputScript script;
  ASSERT_TRUE(script.Read("# tap start\n"
                          "30 press 540 300\r\n"
                          "\n"
                          "31 release   # where it was pressed\n"
                          "60 press 10.5 20\n"
                          "60 move 600 900\n"
                          "90 release 700 950"))
      << script.error();
  const std::vector<InputScript::Action>& actions = script.actions();
  ASSERT_EQ(actions.size(), 5u);
  // A release without coordinates takes the position of the press before it, so "31 release" is
  // expected at 540, 300, while "90 release 700 950" keeps its own.
  const struct {
    uint64_t frame;
    Kind kind;
    glm::vec2 position;
  } expected[] = {{30, Kind::Press, {540, 300}},   {31, Kind::Release, {540, 300}},
                  {60, Kind::Press, {10.5f, 20}},  {60, Kind::Move, {600, 900}},
                  {90, Kind::Release, {700, 950}}};
  for (size_t i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actions[i].frame, expected[i].frame);
    EXPECT_EQ(actions[i].kind, expected[i].kind);
    EXPECT_EQ(actions[i].position, expected[i].position);
  }

  // Frame 0 of the file lands on the engine frame the run starts at.
  sf::ScriptedInput source;
  // The offset is added to each frame: 30 in the file becomes 30 + 7 = 37 in the source.
  script.AddTo(source, 7);
  ASSERT_EQ(source.actions().size(), 5u);
  EXPECT_EQ(source.actions()[0].frame, 37u);
  EXPECT_EQ(source.actions()[0].kind, sf::ScriptedInput::Kind::Down);
  EXPECT_EQ(source.actions()[3].kind, sf::ScriptedInput::Kind::Move);
  EXPECT_EQ(source.actions()[4].kind, sf::ScriptedInput::Kind::Up);
  EXPECT_EQ(source.actions()[4].position, glm::vec2(700, 950));
}

TEST(InputScript, RefusesABadLineByItsNumberAndKeepsNothing) {
  const struct {
    const char* text;
    // Compared as a prefix, so an entry may stop before the end of the message. The twenty-digit
    // frame is refused because it does not fit in 64 bits.
    const char* error;
  } cases[] = {
      {"press 540 300", "line 1: expected a frame number (0 or more) first, not \"press\""},
      {"-3 press 1 2", "line 1: expected a frame number (0 or more) first, not \"-3\""},
      {"99999999999999999999 press 1 2", "line 1: expected a frame number"},
      {"# fine\n10 tap 1 2", "line 2: expected press, move or release after the frame, not \"tap\""},
      {"10", "line 1: expected press, move or release after the frame, not \"\""},
      {"10 press 540", "line 1: expected FRAME press X Y, with X and Y in screen pixels"},
      {"10 press 540 300 7", "line 1: expected FRAME press X Y"},
      {"10 move 5x 3", "line 1: expected FRAME move X Y"},
      {"10 press nan 3", "line 1: expected FRAME press X Y"},
      {"10 press 1 2\n11 release 3", "line 2: expected FRAME release X Y or FRAME release"},
      {"10 press 1 2\n\n9 release", "line 3: frame 9 comes after frame 10; frames never go back"},
      {"10 press 1 2\n12 press 3 4", "line 2: press while the pointer is already pressed"},
      {"10 move 1 2\n11 release", "line 2: release without a press"},
      {"10 press 1 2\n11 release\n12 release", "line 3: release without a press"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    InputScript script;
    EXPECT_FALSE(script.Read(c.text));
    EXPECT_TRUE(script.error().starts_with(c.error)) << script.error();
    // Holds even where earlier lines were valid: in the double press case, the good press at frame
    // 10 is discarded as well.
    EXPECT_TRUE(script.actions().empty());
  }
}

TEST(InputScript, AFileThatCannotBeReadIsNamed) {
  InputScript script;
  EXPECT_FALSE(script.Load("/nonexistent/shoot.input"));
  EXPECT_EQ(script.error(), "/nonexistent/shoot.input: cannot be read");
}

// The engine comes from GameFixture, a base class, so it exists before the session built on it and
// outlives it.
class InputScriptRun : public ::testing::Test, public test::GameFixture {
 protected:
  InputScriptRun() : session(engine) {
    engine.resources.Forget<SettingsData>("SettingsData");  // the shipped settings file
    session.input.AddSource(source);
  }
  // Members are destroyed in reverse order, source before session, so the session must let go of
  // the source here, while both are still alive.
  ~InputScriptRun() override { session.input.RemoveSource(source); }

  GameSession session;
  sf::ScriptedInput source;
};

// The executable's way: the session started, the file's actions added from the runner's first
// frame, frames stepped by the headless runner.
TEST_F(InputScriptRun, TappingStartFromAFileEndsInTheShootPhase) {
  ASSERT_TRUE(session.Start());
  RunHeadless(engine, {.frames = 180});
  // The tap needs the menu scene loaded and no level running; otherwise the last checks could pass
  // without it.
  ASSERT_EQ(ActiveScene(), 1);
  ASSERT_FALSE(SA::IsGame());

  sf::Canvas::LayoutAll();
  sf::SceneObject* start = nullptr;
  for (const auto& object : engine.objects()) {
    // The engine's list is not limited to one scene, so the path alone could match an object
    // outside the active one.
    if (object->HierarchyPath() == "Canvas/pan_safeArea/Menu/Start Button" &&
        &object->scene() == &engine.scenes.activeScene()) {
      start = object.get();
    }
  }
  ASSERT_NE(start, nullptr);
  glm::vec3 corners[4];
  start->GetComponent<sf::RectTransform>()->GetWorldCorners(corners);
  // Corners 0 and 2 are diagonally opposite, so their average is the middle of the button.
  const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
  InputScript script;
  ASSERT_TRUE(script.Read("2 press " + std::to_string(centre.x) + " " + std::to_string(centre.y) +
                          "\n3 release\n"))
      << script.error();
  script.AddTo(source, engine.time.frameCount());

  // These two steps cover script frames 0 and 1; the ten after them cover 2 to 11, which takes in
  // both the press and the release.
  RunHeadless(engine, {.frames = 2});
  EXPECT_FALSE(SA::IsGame()) << "the tap is due at frame 2, not before";
  RunHeadless(engine, {.frames = 10});
  EXPECT_TRUE(SA::IsGame());
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->gameMode, GameManager::GameMode::shootMode);
  // Nothing left over means that the release was consumed too, not just the press.
  EXPECT_EQ(source.remaining(), 0u);
}

}  // namespace
}  // namespace stickfall
