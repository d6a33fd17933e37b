/*
 * Sends Escape through the scripted input in three situations: with a panel open over the menu it
 * closes that panel, on the bare menu it requests quitting, and during play it changes nothing.
 * Both tests start the session and run three seconds before they touch a panel.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "game/framework/GameSession.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

// The shipped game scene with the back key (Escape in the window) pressed through the input.
class BackGesture : public ::testing::Test, public GameFixture {
 protected:
  BackGesture() : session(engine) {
    engine.resources.Forget<SettingsData>("SettingsData");
    session.input.AddSource(script);
  }
  // This body runs before the members are destroyed, so the source is taken out while session and
  // script both still exist.
  ~BackGesture() override { session.input.RemoveSource(script); }

  void PressBack() {
    // The press is stamped with the current frame count, so it has to be queued before the frames
    // are stepped.
    script.PressKey(engine.time.frameCount(), sf::Key::Escape);
    Frames(2);
  }

  GameSession session;
  sf::ScriptedInput script;
};

TEST_F(BackGesture, ClosesTheOpenPanelThenQuitsFromTheMenu) {
  sf::LogCapture log;
  ASSERT_TRUE(session.Start());
  Seconds(3);
  ASSERT_EQ(ActiveScene(), 1);
  ASSERT_TRUE(PanelShown(PanelType::menu));

  const PanelType panels[] = {PanelType::settings, PanelType::dev};
  for (const PanelType panel : panels) {
    if (panel == PanelType::settings) PanelManager::manager->SettingsPanel();
    if (panel == PanelType::dev) PanelManager::manager->DevPanel();
    Frames(1);
    ASSERT_TRUE(PanelShown(panel));
    PressBack();
    EXPECT_FALSE(PanelShown(panel)) << PanelTypeName(panel);
    EXPECT_TRUE(PanelShown(PanelType::menu)) << PanelTypeName(panel);
    EXPECT_TRUE(PanelShown(PanelType::coins)) << PanelTypeName(panel);
    EXPECT_FALSE(engine.quitRequested) << "closing " << PanelTypeName(panel) << " asked to quit";
  }

  // No panel is left over the menu, so the same key now sets the flag that the loop saw clear
  // after each closing.
  PressBack();
  EXPECT_TRUE(engine.quitRequested);
}

TEST_F(BackGesture, DoesNothingWhileALevelIsPlayed) {
  ASSERT_TRUE(session.Start());
  Seconds(3);
  PanelManager::manager->StartGame();
  Frames(1);
  ASSERT_TRUE(PanelShown(PanelType::game));
  PressBack();
  EXPECT_TRUE(PanelShown(PanelType::game));
  EXPECT_FALSE(PanelShown(PanelType::menu));
  EXPECT_FALSE(engine.quitRequested);
}

}  // namespace
}  // namespace stickfall::test
