// The aim marker (dragged by the pointer, kept on the screen, gliding onto a stickman of the
// current monster between drags) and the follower that turns with the drag.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/services/Screen.h"
#include "game/flow/SettingsScript.h"
#include "game/shooting/AimManager.h"
#include "game/shooting/DeltaScript.h"
#include "game/shooting/InputPlayer.h"
#include "game/shooting/PlayerController.h"
#include "game/shooting/ScreenBounds.h"
#include "game/shooting/TargetManager.h"
#include "tests/game/shooting/ShootingFixture.h"

namespace stickfall::test {
namespace {

// A 720 x 1280 screen whose camera looks along +z from 10 units before the origin, the pointer's
// deltas, the aim flag and the marker, made in the order their frame steps run in the game.
class Aim : public ::testing::Test, public ShootingFixture {
 protected:
  Aim() {
    engine.AddSystem(screen);
    screen.SetSize(720, 1280);
    SettingsScript::mulX = 1;
    SettingsScript::mulY = 1;
    sf::SceneObject* eye = engine.CreateObject("Main Camera");
    eye->tag = std::string(sf::Camera::kMainCameraTag);
    eye->transform().SetPosition({0, 0, -10});
    camera = eye->AddComponent<sf::Camera>();
    wave = engine.CreateObject("Wave")->AddComponent<FakeWave>();
    engine.CreateObject("Delta")->AddComponent<DeltaScript>();
    input = engine.CreateObject("Input")->AddComponent<InputPlayer>();
    // As on the interface: the bounds keeper steps before the marker.
    marker = Inactive("Marker");
    bounds = marker->AddComponent<ScreenBounds>();
    aim = marker->AddComponent<AimManager>();
    aim->_screenBounds = bounds;
    marker->SetActive(true);
    marker->transform().SetPosition({360, 640, 0});
  }
  ~Aim() override {
    SettingsScript::ResetRun();
    engine.RemoveSystem(screen);
  }

  glm::vec2 At() const { return glm::vec2(marker->transform().position()); }
  glm::vec2 ScreenOf(const glm::vec3& world) const {
    return glm::vec2(camera->WorldToScreenPoint(world));
  }
  // Presses at `from` this frame and moves to `from + by` on the next one.
  void Drag(const glm::vec2& from, const glm::vec2& by) {
    script.Down(frame(), from).Move(frame() + 1, from + by);
    Frames(2);
  }

  sf::Screen screen;
  sf::Camera* camera = nullptr;
  FakeWave* wave = nullptr;
  InputPlayer* input = nullptr;
  sf::SceneObject* marker = nullptr;
  ScreenBounds* bounds = nullptr;
  AimManager* aim = nullptr;
};

TEST_F(Aim, ADragMovesTheMarkerByTheScaledDeltaTimesTheAimSpeed) {
  struct Case {
    float mulX, mulY;
    glm::vec2 pointer;  // pixels moved in one frame
    glm::vec2 marker;   // pixels the marker moves
  };
  // sens 0.06 and _aimSpeed 10: a pixel of pointer is 0.6 pixels of marker on the reference.
  const Case cases[] = {
      {1, 1, {50, 0}, {30, 0}},
      {1, 1, {0, -50}, {0, -30}},
      {2.0f / 3, 0.5f, {60, 40}, {24, 12}},  // a 1080 x 2560 phone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y);
    SettingsScript::mulX = c.mulX;
    SettingsScript::mulY = c.mulY;
    marker->transform().SetPosition({360, 640, 0});
    Drag({300, 600}, c.pointer);
    EXPECT_NEAR(At().x, 360 + c.marker.x, 1e-3);
    EXPECT_NEAR(At().y, 640 + c.marker.y, 1e-3);
    script.Up(frame(), glm::vec2(300, 600) + c.pointer);
    Frames(1);
  }
}

TEST_F(Aim, AMarkerDraggedOffTheScreenIsPutBackOnItsEdge) {
  struct Case {
    glm::vec2 start, pointer, kept;
  };
  const Case cases[] = {
      {{10, 640}, {-50, 0}, {0, 640}},     // to x = -20
      {{770, 640}, {50, 0}, {720, 640}},   // to x = 800
      {{360, 1270}, {0, 50}, {360, 1280}},
      {{360, 10}, {0, -50}, {360, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.x << ", " << c.start.y);
    marker->transform().SetPosition({c.start, 0});
    Drag({300, 600}, c.pointer);
    // The bounds keeper stepped before the marker moved: off the screen for the rest of a frame.
    Frames(1);
    EXPECT_NEAR(At().x, c.kept.x, 1e-3);
    EXPECT_NEAR(At().y, c.kept.y, 1e-3);
    script.Up(frame(), glm::vec2(300, 600) + c.pointer);
    Frames(1);
  }
}

TEST_F(Aim, BetweenDragsTheMarkerStaysStillForTheChoiceThenGlidesFourTimesDeltaOfTheWay) {
  wave->stickmen = {{0, 0, 0}};  // the middle of the screen
  const glm::vec2 target = ScreenOf({0, 0, 0});
  struct Case {
    double frame;
    float share;  // of the distance covered in the first gliding frame
  };
  const Case cases[] = {{1.0 / 60, 4.0f / 60}, {0.1, 0.4f}, {0.25, 1}, {0.5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    marker->transform().SetPosition({100, 100, 0});
    script.Down(frame(), {5, 5});
    Frames(1, c.frame);
    script.Up(frame(), {5, 5});
    Frames(1, c.frame);
    EXPECT_EQ(At(), glm::vec2(100, 100)) << "the frame of the choice";
    Frames(1, c.frame);
    const glm::vec2 expected = glm::vec2(100, 100) + (target - glm::vec2(100, 100)) * c.share;
    EXPECT_NEAR(At().x, expected.x, 1e-2);
    EXPECT_NEAR(At().y, expected.y, 1e-2);
  }
}

// The wave answers for its current monster only (the first of its lists); the marker picks among
// that monster's stickmen, every one of them in time, and never reads past the list.
TEST_F(Aim, EachReleaseChoosesAmongTheCurrentMonstersStickmenOnly) {
  wave->stickmen = {{-2, 0, 0}, {0, 2, 0}, {2, 0, 0}};
  std::set<int> chosen;
  for (int release = 0; release < 20; ++release) {
    script.Down(frame(), {5, 5});
    Frames(1);
    script.Up(frame(), {5, 5});
    Frames(120);  // two seconds of gliding settle on the stickman
    ASSERT_GE(aim->randomTargetIndex, 0);
    ASSERT_LT(aim->randomTargetIndex, 3);
    chosen.insert(aim->randomTargetIndex);
    const glm::vec2 on = ScreenOf(wave->stickmen[aim->randomTargetIndex]);
    EXPECT_NEAR(glm::distance(At(), on), 0, 0.5) << "release " << release;
  }
  EXPECT_EQ(chosen.size(), 3u);
}

// Stickmen leave the list as they die: a remembered index past its end chooses again, and an
// emptied list leaves the marker where it is.
TEST_F(Aim, AStickmanListShrinkingUnderTheRememberedIndexChoosesAgain) {
  struct Case {
    size_t left;
  };
  const Case cases[] = {{2}, {1}, {0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    wave->stickmen = {{-3, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    script.Down(frame(), {5, 5});
    Frames(1);
    script.Up(frame(), {5, 5});
    Frames(2);
    aim->randomTargetIndex = 3;  // the last of four
    wave->stickmen.resize(c.left);
    const glm::vec2 before = At();
    Frames(120);  // FakeWave reads its list with at(): an index past it would throw
    if (c.left == 0) {
      EXPECT_EQ(At(), before);
      continue;
    }
    EXPECT_LT(aim->randomTargetIndex, static_cast<int>(c.left));
    EXPECT_NEAR(glm::distance(At(), ScreenOf(wave->stickmen[aim->randomTargetIndex])), 0, 0.5);
  }
}

TEST_F(Aim, TheFollowerStandsOnTheAvatarAndEasesTowardsTheDraggedTurn) {
  sf::SceneObject* avatar = engine.CreateObject("Avatar");
  avatar->AddComponent<PlayerController>();
  avatar->transform().SetPosition({1, 2, 3});
  sf::SceneObject* object = Inactive("Follower");
  auto* follower = object->AddComponent<TargetManager>();
  follower->slipFactor = 2;
  object->SetActive(true);
  EXPECT_EQ(TargetManager::scr.Get(), follower);

  // 50 pixels right and up in one frame: deltas of 3, so 6 degrees of yaw and -6 of pitch.
  Drag({300, 600}, {50, 50});
  EXPECT_EQ(object->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(follower->rot_deltaX, -6);
  EXPECT_FLOAT_EQ(follower->rot_deltaY, 6);
  const glm::quat goal = sf::Math::Euler({-6, 6, 0});
  const float left = sf::Math::Angle(object->transform().rotation(), goal);
  Frames(1);  // held still: no delta, the turn goes on
  EXPECT_NEAR(sf::Math::Angle(object->transform().rotation(), goal), left * (1 - 12.0f / 60), 1e-2);
  avatar->transform().SetPosition({-4, 0, 8});
  Frames(60);
  EXPECT_EQ(object->transform().position(), glm::vec3(-4, 0, 8));
  EXPECT_LT(sf::Math::Angle(object->transform().rotation(), goal), 0.05f);
  EXPECT_FLOAT_EQ(follower->rot_deltaY, 6) << "a pointer held still adds nothing";
}

}  // namespace
}  // namespace stickfall::test
