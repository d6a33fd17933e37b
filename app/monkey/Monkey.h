#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/autopilot/BoardPlayer.h"
#include "app/autopilot/GameView.h"
#include "app/monkey/MonkeyChecks.h"
#include "app/monkey/MonkeyDevice.h"
#include "app/monkey/MonkeyRequest.h"
#include "engine/core/Random.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"

namespace sf {
class Engine;
}

namespace stickfall {

// Random input over every screen of the game, and a check of the game after every frame.
//
// It plays taps, drags, holds, second fingers and key presses, each put into a ScriptedInput a
// gesture at a time, so all it gives goes through the input as a window's events do and a
// recording of the run replays it. What it presses is drawn from its own generator, weighted by
// what it sees (read only): the interface's buttons that are shown now, the board's pieces, the
// phase of the level. At the start of every frame it checks the game as the last frame left it
// (MonkeyChecks), and that the screens shown changed within twenty minutes of game time; the
// first failure is printed with its frame and seed, and ends the run.
//
// The back key is given only where it closes a panel or does nothing (during play): on the
// menu it ends the game. While it lives the game's device is a MonkeyDevice: the web addresses
// the game opens are counted and listed at the end, not opened.
class Monkey : public sf::InputSource {
 public:
  // The screens it counts, each time one is entered.
  enum class Screen { boot, menu, board, shoot, win, lose, settings, dev, weapon, alert, count };
  static const char* ScreenName(Screen screen);

  Monkey(sf::Engine& engine, const MonkeyRequest& request);
  ~Monkey() override;
  Monkey(const Monkey&) = delete;  // its device is installed by address
  Monkey& operator=(const Monkey&) = delete;

  void Emit(uint64_t frame, sf::Input& input) override;
  // After the run: checks the last frame. True once any check failed.
  void Finish();
  bool failed() const { return !_failure.empty(); }
  int exitCode() const { return failed() ? 1 : 0; }
  // "monkey: N frames, 1 seeds, screens visited menu 3, ..., failures F".
  std::string Summary() const;
  // The warnings the game logged and the web addresses it asked to open, one line each with its
  // count.
  std::string WarningLines() const;

 private:
  struct Target {
    ViewButton button;
  };

  void CheckFrame(uint64_t frame);
  void CountScreens();
  void FindTargets();
  void Plan(uint64_t frame);
  // The gestures; each returns the frame after its last action.
  uint64_t TapButton(uint64_t frame);
  uint64_t TapAt(uint64_t frame, const glm::vec2& at, int pointer);
  uint64_t DragPiece(uint64_t frame);
  uint64_t BoardMove(uint64_t frame);
  uint64_t Drag(uint64_t frame, const glm::vec2& from, const glm::vec2& to, int frames, int pointer);
  uint64_t Hold(uint64_t frame, int frames);
  uint64_t PressKey(uint64_t frame);
  bool BackKeyIsSafe() const;
  glm::vec2 AnyPoint();
  glm::vec2 InsideOf(const ViewButton& button);

  sf::Engine& _engine;
  MonkeyRequest _request;
  MonkeyDevice _device;
  sf::Random _random;
  sf::ScriptedInput _script;
  MonkeyChecks _checks;
  std::chrono::steady_clock::time_point _started;
  uint64_t _firstFrame = 0;
  bool _attached = false;
  uint64_t _frames = 0;
  uint64_t _nextGesture = 0;
  glm::vec2 _screen{1080, 1920};
  std::string _failure;

  // Shown-or-not buttons of the scenes, found once per scene.
  std::vector<ViewButton> _targets;
  const void* _targetScene = nullptr;
  sf::Ref<sf::SceneObject> _sceneMarker;
  GameView _view;
  BoardPlayer _boardPlayer;
  const void* _panels = nullptr;  // the panel manager seen at the last frame

  std::array<uint64_t, static_cast<size_t>(Screen::count)> _visits{};
  std::array<bool, static_cast<size_t>(Screen::count)> _shown{};
  uint64_t _screensChanged = 0;  // the frame count at which the screens shown last changed
};

}  // namespace stickfall
