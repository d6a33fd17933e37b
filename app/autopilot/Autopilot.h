#pragma once

#include <cstdint>
#include <string>

#include "app/autopilot/AutoplayRequest.h"
#include "app/autopilot/BoardPlayer.h"
#include "app/autopilot/Finger.h"
#include "app/autopilot/GameView.h"
#include "app/autopilot/LevelOutcome.h"
#include "app/autopilot/OutcomeTracker.h"
#include "app/autopilot/Shooter.h"
#include "app/autopilot/Skill.h"
#include "engine/core/Random.h"
#include "engine/input/InputSource.h"

namespace sf {
class Engine;
}

namespace stickfall {

// A player made of code. Added to the session's input, it looks at the scene as it stands each
// frame (read only: the board, the aim, the wave, the buttons, the record's coins) and answers
// with pointer and key events, exactly as the window would give them, so a recording of its input
// replays the game. In the merge phase it buys, merges and arms (BoardPlayer), then presses start;
// in play it aims and fires (Shooter); it taps through the unlock and tap-to-start panels, and
// through the result panels once it has looked at them;
// once the run is done it goes back to the menu and gives the back gesture, which ends the game.
// It has its own random generator: the game's is never drawn from.
class Autopilot : public sf::InputSource {
 public:
  Autopilot(sf::Engine& engine, const AutoplayRequest& request);

  // Opens the CSV file when one is asked for; false with the reason otherwise.
  bool Prepare(std::string& error);
  void Emit(uint64_t frame, sf::Input& input) override;

  bool finished() const { return _tracker.finished(); }
  // 0 when every level played was won in the end (see OutcomeTracker).
  int exitCode() const { return _tracker.exitCode(); }

 private:
  void Tap(const glm::vec2& at);
  void Drag(const glm::vec2& from, const glm::vec2& to);
  void MergePhase();

  sf::Engine& _engine;
  AutoplayRequest _request;
  Skill _skill;
  Skill _aimSkill;  // its pixel errors scaled to the screen
  float _skillHeight = 0;
  sf::Random _random;
  LevelOutcomeWriter _csv;
  OutcomeTracker _tracker;
  GameView _view;
  Finger _finger;
  BoardPlayer _board;
  Shooter _shooter;
  int _wait = 0;           // frames of reaction before the next move
  int _resultFrames = 0;   // frames the win or lose panel's button has been shown
  bool _escapeHeld = false;
  uint64_t _finishedFrames = 0;
};

}  // namespace stickfall
