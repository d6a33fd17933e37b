#pragma once

#include <optional>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/SettingsScript.h"
#include "game/framework/GameSession.h"
#include "game/framework/SA.h"
#include "game/framework/SaveFile.h"
#include "game/shooting/AimManager.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {

// The shipped game played as the executable plays it, with the shipped settings and a finger
// scripted frame by frame: boot to the menu, tap start, then hold and drag the aim marker.
class PlayFixture : public ::testing::Test, public GameFixture {
 protected:
  PlayFixture() : session(engine) {
    engine.resources.Forget<SettingsData>("SettingsData");
    session.input.AddSource(script);
  }
  ~PlayFixture() override { session.input.RemoveSource(script); }

  // Boots into the saved level `level` (counted from 0; a fresh save without one) and taps start.
  void StartLevel(std::optional<int> level = std::nullopt) {
    Boot(level);
    if (HasFatalFailure()) return;
    TapStart();
  }

  // Boots to the menu of the saved level `level` (as StartLevel), without starting it.
  void Boot(std::optional<int> level = std::nullopt) {
    if (level) {
      SaveData record;
      record.level = *level;
      ASSERT_TRUE(SaveFile(SaveFile::DefaultPath()).Write(record));
    }
    ASSERT_TRUE(session.Start());
    Seconds(3);
    ASSERT_EQ(ActiveScene(), 1);
  }

  // Taps the menu's start button and finds the level playing.
  void TapStart() {
    sf::SceneObject* start = Find("Canvas/pan_safeArea/Menu/Start Button");
    ASSERT_NE(start, nullptr);
    script.Tap(engine.time.frameCount(), ScreenCentre(*start));
    Frames(3);
    ASSERT_TRUE(SA::IsGame());
  }

  // How far the aim marker moves for a pixel of drag: pixels x mulX x sens x aim speed.
  static float DragScale() {
    return SettingsScript::mulX * SettingsScript::sens * AimManager::scr->_aimSpeed;
  }

  // Called once a frame: holds the finger down and drags the marker onto `target` (a world
  // point). The marker moves a fraction of the finger, so a long way may need more than one
  // stroke: a finger that would leave the screen is lifted, and put down again on the side away
  // from the goal, leaving room to drag towards it.
  void AimAt(const glm::vec3& target) {
    const sf::Camera* camera = sf::Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen(session.screen.width(), session.screen.height());
    const glm::vec2 goal = glm::vec2(camera->WorldToScreenPoint(target));
    const glm::vec2 marker = glm::vec2(AimManager::scr->transform().position());
    const uint64_t now = engine.time.frameCount();
    if (!_down) {
      const glm::vec2 way = goal - marker;
      const float length = glm::length(way);
      _finger = screen * 0.5f - (length > 1 ? way / length : glm::vec2(0)) * screen * 0.4f;
      script.Down(now, _finger);
      _down = true;
      return;
    }
    const glm::vec2 next = _finger + (goal - marker) / DragScale();
    if (next.x < 5 || next.y < 5 || next.x > screen.x - 5 || next.y > screen.y - 5) {
      script.Up(now, _finger);
      _down = false;
      return;
    }
    _finger = next;
    script.Move(now, _finger);
  }

  GameSession session;
  sf::ScriptedInput script;

 private:
  glm::vec2 _finger{0};
  bool _down = false;
};

}  // namespace stickfall::test
