#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "app/autopilot/LevelOutcome.h"
#include "engine/core/Ref.h"
#include "game/enemies/BossManager.h"
#include "game/shooting/AmmoStorage.h"

namespace sf {
class Engine;
}

namespace stickfall {

struct AutoplayRequest;

// Watches the game the autopilot plays, by reading it once a frame: when a level starts (the game
// goes into play), what it costs and pays, how many projectiles leave the weapon, and its result
// when play ends (won when the saved level moved on). Each attempt becomes a LevelOutcome: one line
// on stdout and one CSV row. It also keeps the run's score: enough levels won, or one level lost
// too often in a row, finishes the run.
class OutcomeTracker {
 public:
  // An attempt that goes on this long in game seconds (or a merge phase that never starts)
  // ends the run: something keeps the autopilot from finishing the level.
  static constexpr double kStuckSeconds = 900;

  OutcomeTracker(const AutoplayRequest& request, LevelOutcomeWriter* csv);

  // Once per frame, before the autopilot acts; `merges` are the merges of the current merge phase.
  void Observe(const sf::Engine& engine, int merges);

  bool finished() const { return _finished; }
  // 0 when every level played was won in the end.
  int exitCode() const { return _lossesInRow > 0 || _stuck || _csvFailed ? 1 : 0; }
  int wins() const { return _wins; }

 private:
  void Begin(const sf::Engine& engine, int merges);
  void End(const sf::Engine& engine, bool stuck);
  void CountShots();
  void KeepMonsters();
  int Kills() const;
  void ReadWeapon(LevelOutcome& outcome) const;

  const AutoplayRequest& _request;
  LevelOutcomeWriter* _csv;
  bool _seenGame = false;
  bool _open = false;  // an attempt is in play
  int _lastCoins = 0;
  int _earned = 0, _spent = 0;
  int _merges = 0;
  int _levelAtStart = 0;
  double _startTime = 0;
  std::chrono::steady_clock::time_point _wallStart;
  uint64_t _framesWaiting = 0;  // frames outside play since the last attempt ended
  // Shots: the magazine of the weapon in use, read each frame.
  sf::Ref<AmmoStorage> _ammo;
  int _bulletIndex = 0, _reloads = 0;
  int _shots = 0;
  // Large monsters leave the wave's lists when they die; they are kept here to count their kills.
  std::array<sf::Ref<BossManager>, 8> _monsters{};
  size_t _monsterCount = 0;
  // The run's score.
  int _lastLevel = -1;
  int _attempt = 0;
  int _wins = 0;
  int _lossesInRow = 0;
  bool _stuck = false;
  bool _finished = false;
  bool _csvFailed = false;
};

}  // namespace stickfall
