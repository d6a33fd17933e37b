/*
 * Starts the full game session, waits for the menu, then puts an alert over it through the device
 * services and answers it with scripted taps. A tap travels from the script through the session's
 * input to whatever lies under that point. Button callbacks append to one string, so the test sees
 * which ran, how often and in what order.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/ScriptedInput.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/GameSession.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

// The shipped game scene with an alert put up over its menu, answered through the pointer.
class AlertPanelTest : public ::testing::Test, public GameFixture {
 protected:
  AlertPanelTest() : session(engine) {
    engine.resources.Forget<SettingsData>("SettingsData");
    session.input.AddSource(script);
  }
  // Members are destroyed in reverse order, so script goes before session; it has to be unhooked
  // here while both still exist.
  ~AlertPanelTest() override { session.input.RemoveSource(script); }

  glm::vec2 Centre(const std::string& path) { return ScreenCentre(*Find(path)); }
  // The tap is queued for the current frame number, so it takes effect only once the frames below
  // run.
  void TapAt(glm::vec2 point) {
    script.Tap(engine.time.frameCount(), point);
    Frames(3);
  }
  // The path must exist, since the result of Find is dereferenced unchecked; hidden objects are
  // looked up this way too.
  bool Shown(const std::string& path) { return Find(path)->activeInHierarchy(); }

  GameSession session;
  sf::ScriptedInput script;
};

TEST_F(AlertPanelTest, ItShowsTheAlertTakesEveryPressAndReportsTheButton) {
  ASSERT_TRUE(session.Start());
  Seconds(3);
  ASSERT_TRUE(PanelShown(PanelType::menu));
  const std::string card = "Alert Panel/Panel/Card/";
  EXPECT_FALSE(Shown("Alert Panel/Panel"));

  std::string pressed;
  sf::AlertDialog alert;
  alert.title = "Update";
  alert.message = "A new version is ready.";
  // Buttons count from 0 here but from 1 on the card: buttons[1], "Now", appears as "Button 2".
  alert.buttons.resize(2);
  alert.buttons[0].label = "Later";
  alert.buttons[0].onPress.Add([&] { pressed += "later;"; });
  alert.buttons[1].label = "Now";
  alert.buttons[1].onPress.Add([&] { pressed += "now;"; });
  sf::DeviceServices::Current().ShowAlert(std::move(alert));
  Frames(1);
  ASSERT_TRUE(Shown("Alert Panel/Panel"));
  EXPECT_EQ(Find(card + "Title")->GetComponent<sf::Text>()->text, "Update");
  EXPECT_EQ(Find(card + "Message")->GetComponent<sf::Text>()->text, "A new version is ready.");
  EXPECT_EQ(Find(card + "Button 1/Label")->GetComponent<sf::Text>()->text, "Later");
  EXPECT_EQ(Find(card + "Button 2/Label")->GetComponent<sf::Text>()->text, "Now");
  EXPECT_FALSE(Shown(card + "Button 3")) << "the alert has two buttons";

  // The start button lies under the dimming: a press there starts nothing.
  TapAt(Centre("Canvas/pan_safeArea/Menu/Start Button"));
  EXPECT_TRUE(PanelShown(PanelType::menu));
  EXPECT_TRUE(Shown("Alert Panel/Panel"));
  EXPECT_EQ(pressed, "");

  TapAt(Centre(card + "Button 2"));
  // An exact match: a second run would give "now;now;", and the other button would add "later;".
  EXPECT_EQ(pressed, "now;");
  EXPECT_FALSE(Shown("Alert Panel/Panel"));
  EXPECT_EQ(sf::DeviceServices::Current().currentAlert(), nullptr);
}

}  // namespace
}  // namespace stickfall::test
