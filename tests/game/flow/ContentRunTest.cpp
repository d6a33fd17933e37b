/*
 * Plays one win and one loss through the shipped interface, with SA::EndGame called directly in
 * place of a fought-out wave. Tap presses a button at its centre and Caption reads what a panel
 * shows. Level and start count carry over from step to step, so the steps depend on their order.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/GameSession.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

// The shipped scenes, started the way the executable starts them, played by tapping the
// interface's own buttons.
class ContentRun : public ::testing::Test, public GameFixture {
 protected:
  ContentRun() : session(engine) {
    engine.resources.Forget<SettingsData>("SettingsData");  // the shipped settings file
    session.input.AddSource(script);
  }
  ~ContentRun() override { session.input.RemoveSource(script); }

  // A missing caption object gives an empty string, so the caller's comparison fails instead of a
  // null pointer being followed.
  std::string Caption(const std::string& panel) {
    sf::SceneObject* caption = Find("Canvas/pan_safeArea/" + panel + "/Caption");
    return caption != nullptr ? caption->GetComponent<sf::Text>()->text : "";
  }
  // A failed assertion returns from Tap alone; the test that called it carries on.
  void Tap(const std::string& path) {
    sf::SceneObject* object = Find(path);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->activeInHierarchy()) << path;
    script.Tap(engine.time.frameCount(), ScreenCentre(*object));
    Frames(3);
  }

  GameSession session;
  sf::ScriptedInput script;
};

TEST_F(ContentRun, WinThenNextLevelThenLoseThenRetry) {
  sf::LogCapture log;
  ASSERT_TRUE(session.Start());
  Seconds(3);
  ASSERT_EQ(ActiveScene(), 1);
  EXPECT_TRUE(PanelShown(PanelType::menu));
  EXPECT_TRUE(PanelShown(PanelType::coins));
  EXPECT_EQ(Caption("Level"), "LEVEL 1");

  Tap("Canvas/pan_safeArea/Menu/Start Button");
  EXPECT_TRUE(SA::IsGame());
  EXPECT_TRUE(PanelShown(PanelType::game));
  EXPECT_FALSE(PanelShown(PanelType::menu));
  EXPECT_EQ(GameManager::instance->gameMode, GameManager::GameMode::shootMode);

  SA::EndGame(true, 1, false, true);  // as the wave ends a won level
  // Brackets the win panel's delay: still hidden 0.9 seconds after the end, shown by 1.1.
  Seconds(0.9);
  EXPECT_FALSE(PanelShown(PanelType::win));
  Seconds(0.2);
  ASSERT_TRUE(PanelShown(PanelType::win));
  EXPECT_FALSE(PanelShown(PanelType::level));
  EXPECT_EQ(Caption("Win"), "LEVEL 1 COMPLETED!");

  Seconds(0.5);  // the next button pops in first
  Tap("Canvas/pan_safeArea/Win/Next Button");
  Seconds(1);
  // The stored level counts from 0 and the captions from 1, so one win stores 1 and the menu reads
  // LEVEL 2.
  EXPECT_EQ(SA::SaveData.level, 1);
  EXPECT_EQ(LevelSpawnManager::scr->levelName, 2);
  EXPECT_TRUE(PanelShown(PanelType::menu));
  EXPECT_EQ(Caption("Level"), "LEVEL 2");

  Tap("Canvas/pan_safeArea/Menu/Start Button");
  ASSERT_TRUE(PanelShown(PanelType::game));
  SA::EndGame(false, 1, false, true);
  Seconds(1.1);
  ASSERT_TRUE(PanelShown(PanelType::lose));
  EXPECT_EQ(Caption("Lose"), "LEVEL 2 FAILED!");
  Seconds(0.5);
  Tap("Canvas/pan_safeArea/Lose/Retry Button");
  Seconds(1);
  EXPECT_FALSE(SA::IsGame());
  EXPECT_TRUE(PanelShown(PanelType::menu));
  EXPECT_EQ(Caption("Level"), "LEVEL 2");
  // Start was tapped once before the win and once before the loss; Retry only leads back to the
  // menu and adds no start.
  EXPECT_EQ(SA::SaveData.levelStarts, 2);
  for (const sf::LogLine& line : log.Lines()) {
    EXPECT_NE(line.level, sf::LogLevel::Error) << line.text;
  }
}

}  // namespace
}  // namespace stickfall::test
