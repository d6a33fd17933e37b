#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "game/framework/SaveFile.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

// A run that has reached the game scene with a fresh record.
class GameState : public ::testing::Test, public GameFixture {
 protected:
  GameState() {
    Boot();
    Seconds(1);
  }
  SaveData Stored() { return SaveFile(SA::Hide::savePath()).Load(); }
};

TEST_F(GameState, StartingTwiceRaisesOnStartOnceAndSwapsThePanels) {
  int starts = 0;
  SA::onStart.Add([&] { ++starts; });
  SA::StartGame(true);
  SA::StartGame(true);
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(PanelShown(PanelType::menu));
  EXPECT_TRUE(PanelShown(PanelType::game));
}

TEST_F(GameState, TheRecordAdvancesOncePerLevelAndIsSaved) {
  SA::StartGame(true);
  SA::EndGame(true, 1, false, true);
  SA::EndGame(false, 1, false, true);  // a loss after the win is ignored
  SA::EndGame(true, 1, false, true);
  EXPECT_EQ(SA::SaveData.level, 1);
  EXPECT_EQ(Stored().level, 1);

  SA::EndGame(true, 0, true, false);  // forced while not playing: still advances and saves
  EXPECT_EQ(SA::SaveData.level, 2);
  EXPECT_EQ(Stored().level, 2);
  EXPECT_FALSE(PanelShown(PanelType::win));  // no panel without openPanel
}

TEST_F(GameState, EnvironmentChangesAfterEverySecondWin) {
  std::vector<int> environments;
  for (int win = 0; win < 4; ++win) {
    SA::EndGame(true, 0, true, false);
    environments.push_back(SA::SaveData.enviorement_index);
  }
  // Winning level index 0 keeps it, 1 raises it, 2 keeps it, 3 raises it again.
  EXPECT_EQ(environments, (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(GameState, EndDelayCountsRealTimeEvenWithTheTimeScaleAtZero) {
  SA::StartGame(true);
  engine.time.timeScale = 0;
  SA::EndGame(false, 0.5f, false, true);
  Seconds(0.45);
  EXPECT_FALSE(PanelShown(PanelType::lose));
  Seconds(0.1);
  EXPECT_TRUE(PanelShown(PanelType::lose));
  EXPECT_FALSE(PanelShown(PanelType::game));
  EXPECT_EQ(Stored().level, 0);  // a loss saves nothing
}

TEST_F(GameState, ReloadFadesThenEmptiesTheLevelEventsAndLoadsTheScene) {
  SA::onEnd.Add([](bool) {});
  const sf::Scene* before = &engine.scenes.activeScene();
  SA::ReloadScene(1);
  Seconds(0.3);
  EXPECT_EQ(&engine.scenes.activeScene(), before);  // still fading out
  Seconds(0.2);
  EXPECT_NE(&engine.scenes.activeScene(), before);
  // The new scene's game manager has subscribed again before its first frame.
  Frames(1);
  EXPECT_EQ(SA::onEnd.Count(), 1u);
  EXPECT_EQ(SA::onStart.Count(), 1u);
}

TEST(FrameworkHelpers, ColoursAndHierarchyPaths) {
  const sf::Color red = SA::HSVToRGB360(0, 100, 100, 100);
  EXPECT_EQ(red, sf::Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(SA::HSVToRGB(0.5f, 1, 2, 0.25f).b, 2.0f);  // above 1 is allowed
  sf::Engine engine;
  sf::SceneObject* a = engine.CreateObject("A");
  sf::SceneObject* b = engine.CreateObject("B", &a->transform());
  sf::SceneObject* c = engine.CreateObject("C", &b->transform());
  EXPECT_EQ(SA::GetHierachyPath(c->transform()), "A/B/C");
  EXPECT_EQ(SA::GetHierachyPath(a->transform()), "A");
}

TEST_F(GameState, HapticGateLetsOnePulseThroughPerTenthOfASecond) {
  Frames(10);  // the gate opens 0.1 s into the scene
  SA::PlayHaptic(SA::HapticTypes::LightImpact);
  Seconds(0.05);
  SA::PlayHaptic(SA::HapticTypes::LightImpact);  // dropped
  Seconds(0.06);
  SA::PlayHaptic(SA::HapticTypes::Success);
  EXPECT_EQ(device.haptics, (std::vector<sf::HapticType>{sf::HapticType::LightImpact,
                                                         sf::HapticType::Success}));
  engine.time.timeScale = 0;
  Seconds(1);
  SA::PlayHaptic(SA::HapticTypes::Failure);  // the gate counts game time: still closed
  EXPECT_EQ(device.haptics.size(), 2u);
}

}  // namespace
}  // namespace stickfall::test
