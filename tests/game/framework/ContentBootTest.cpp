/*
 * Starts a GameSession on the shipped content and follows it from the boot scene, through the
 * loading bar, to the game scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/framework/GameSession.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

// The shipped content, started the way the executable starts it.
class ContentBoot : public ::testing::Test, public GameFixture {};

TEST_F(ContentBoot, TheShippedBootSceneFillsItsBarAndReachesTheGameScene) {
  sf::LogCapture log;
  engine.resources.Forget<SettingsData>("SettingsData");  // the shipped settings file
  GameSession session(engine);
  ASSERT_TRUE(session.Start());
  ASSERT_EQ(ActiveScene(), 0);
  ASSERT_TRUE(LoadFillBar::loadFillBar);
  sf::Image* bar = LoadFillBar::loadFillBar->fillImage.Get();
  ASSERT_NE(bar, nullptr);
  Seconds(0.8);
  // At 0.8 s the bar must be partly filled; by 2.3 s the scene must have changed.
  EXPECT_GT(bar->fillAmount, 0.0f);
  EXPECT_LT(bar->fillAmount, 1.0f);
  Seconds(1.5);
  EXPECT_EQ(ActiveScene(), 1);
  // SA::Init has to live in the persistent scene to outlast the boot scene.
  EXPECT_EQ(&SA::Init->gameObject().scene(), &engine.scenes.persistentScene());
  // Warnings are tolerated; a single error line fails the boot.
  for (const sf::LogLine& line : log.Lines()) {
    EXPECT_NE(line.level, sf::LogLevel::Error) << line.text;
  }
}

}  // namespace
}  // namespace stickfall::test
