// The autopilot looks at a result panel before it taps on, as a person does: the gallery's win and
// lose pictures are taken in that pause, and a pilot that tapped at once would leave them showing
// the fade instead.
#include <gtest/gtest.h>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/AutoplayRequest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/SA.h"
#include "tests/support/PlayFixture.h"

namespace stickfall::test {
namespace {

class AutopilotPause : public PlayFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(AutopilotPause, WaitsNinetyFramesOnTheResultPanelBeforeItTapsOn) {
  const bool win = GetParam();
  Boot(0);
  ASSERT_FALSE(HasFatalFailure());
  AutoplayRequest request;
  request.requested = true;
  Autopilot pilot(engine, request);
  session.input.AddSource(pilot);
  // The pilot starts the level itself; the result comes from the development panel's call, so
  // the case does not wait on a level being won or lost by play.
  for (int frame = 0; frame < 900 && !SA::IsGame(); ++frame) Frames(1);
  ASSERT_TRUE(SA::IsGame()) << "the pilot never started the level";
  Frames(30);
  SA::EndGame(win, 1, true, true);

  sf::SceneObject* button =
      Find(win ? "Canvas/pan_safeArea/Win/Next Button" : "Canvas/pan_safeArea/Lose/Retry Button");
  ASSERT_NE(button, nullptr);
  int shown = -1;
  int tapped = -1;
  glm::vec3 corners[4];
  for (int frame = 0; frame < 900 && tapped < 0; ++frame) {
    Frames(1);
    if (shown < 0 && button->activeInHierarchy()) shown = frame;
    if (shown >= 0 && session.input.primaryPressed()) {
      tapped = frame;
      sf::Canvas::LayoutAll();
      button->GetComponent<sf::RectTransform>()->GetWorldCorners(corners);
    }
  }
  session.input.RemoveSource(pilot);
  ASSERT_GE(shown, 0) << "the result panel never showed";
  ASSERT_GE(tapped, 0) << "the pilot never tapped on";
  EXPECT_GE(tapped - shown, 90) << "tapped " << tapped - shown << " frames after the panel showed";
  // Looking, not stuck: the tap follows the pause within a second.
  EXPECT_LE(tapped - shown, 90 + 60);
  const glm::vec2 at = session.input.pointerPosition();
  EXPECT_TRUE(at.x >= corners[0].x && at.x <= corners[2].x && at.y >= corners[0].y && at.y <= corners[2].y)
      << "the tap at " << at.x << ", " << at.y << " is the panel's button";
}

INSTANTIATE_TEST_SUITE_P(WinAndLose, AutopilotPause, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Win" : "Lose";
                         });

}  // namespace
}  // namespace stickfall::test
