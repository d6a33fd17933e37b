/*
 * Follows the game frame by frame and turns each stretch of play into a LevelOutcome. Observe
 * compares the present state with the last one it saw: entering play calls Begin, leaving it calls
 * End, and the frames between count shots and collect large monsters. Coins are followed outside
 * play too, so what is spent before a level starts belongs to the attempt that follows. Since the
 * totals are built from differences, Observe has to run every frame.
 */
#include "app/autopilot/OutcomeTracker.h"

#include <cstdio>

#include "app/autopilot/AutoplayRequest.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/BossManager.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/flow/GameManager.h"
#include "game/framework/SA.h"
#include "game/shooting/AmmoStorage.h"
#include "game/shooting/PlayerController.h"
#include "game/shooting/Weapon.h"

namespace stickfall {
namespace {

// Counts dead holders and leaves dead bosses in, because their stickmen are kills as well.
template <class Boss>
int DeadOn(const std::vector<sf::Ref<Boss>>& bosses) {
  int dead = 0;
  for (const sf::Ref<Boss>& boss : bosses) {
    if (!boss) continue;
    for (const sf::Ref<JuniorStickmanHolder>& holder : boss->stickmanHolders) {
      dead += holder && holder->isDead() ? 1 : 0;
    }
  }
  return dead;
}

}  // namespace

// The request is held by reference and must outlive the tracker; csv may be null, which leaves
// only the printed line.
OutcomeTracker::OutcomeTracker(const AutoplayRequest& request, LevelOutcomeWriter* csv)
    : _request(request), _csv(csv) {}

void OutcomeTracker::Observe(const sf::Engine& engine, int merges) {
  if (_finished) return;
  if (!GameManager::instance) {
    if (_seenGame) ++_framesWaiting;  // between two scenes
    return;
  }
  const int coins = SA::SaveData.coins;
  if (!_seenGame) {
    _seenGame = true;  // the record is loaded: from here on every change of coins is counted
    _lastCoins = coins;
  }
  // Only the net change between two calls is seen: a balance going 100, 70, 120 adds 30 spent and
  // 50 earned.
  if (coins > _lastCoins) _earned += coins - _lastCoins;
  if (coins < _lastCoins) _spent += _lastCoins - coins;
  _lastCoins = coins;

  const bool inGame = SA::IsGame();
  // Begin comes before CountShots so that the first frame of play sets the magazine baseline for
  // this attempt.
  if (inGame && !_open) Begin(engine, merges);
  if (inGame) {
    CountShots();
    KeepMonsters();
    // Ending as stuck also finishes the run, so later calls return at the top.
    if (engine.time.time() - _startTime > kStuckSeconds) End(engine, true);
    return;
  }
  if (_open) {
    End(engine, false);
    return;
  }
  // Counts frames, not seconds: 900 * 60 is 54000 frames, and only End sets the count back to
  // zero.
  if (++_framesWaiting > static_cast<uint64_t>(kStuckSeconds * 60)) {
    std::printf("level %d: no level started in %d s; the autopilot gives up\n",
                SA::SaveData.level + 1, static_cast<int>(kStuckSeconds));
    std::fflush(stdout);
    _stuck = true;
    _finished = true;
  }
}

void OutcomeTracker::Begin(const sf::Engine& engine, int merges) {
  _open = true;
  _levelAtStart = SA::SaveData.level;
  _startTime = engine.time.time();
  _wallStart = std::chrono::steady_clock::now();
  // Taken once as play starts, when the merge phase is over. The coin totals are left alone
  // because they already hold that phase's purchases.
  _merges = merges;
  _shots = 0;
  // Forgetting the magazine makes the next CountShots take a new baseline instead of counting a
  // difference from the last attempt.
  _ammo = nullptr;
  _monsterCount = 0;
}

void OutcomeTracker::CountShots() {
  const PlayerController* player = PlayerController::scr.Get();
  const Weapon* weapon = player != nullptr ? player->weapon() : nullptr;
  AmmoStorage* ammo = weapon != nullptr ? weapon->ammoStorage() : nullptr;
  if (ammo == nullptr) return;
  if (ammo != _ammo.Get()) {  // the first frame of play, or another weapon
    _ammo = ammo;
    _bulletIndex = ammo->bulletIndex();
    _reloads = ammo->reloadCount();
    return;
  }
  // A magazine reloads the moment its last projectile is taken, so a reload since the last frame
  // means the rest of the old magazine was fired; a magazine holds _reloadBulletCount.
  const int index = ammo->bulletIndex();
  const int reloads = ammo->reloadCount();
  if (reloads == _reloads) {
    // Within one magazine the index grows by one per projectile taken, so its growth is the number
    // of shots.
    if (index > _bulletIndex) _shots += index - _bulletIndex;
  } else if (reloads > _reloads) {
    // With a size of 30, going from index 28 to 3 over one reload gives 2 + 0 + 3 = 5 shots; over
    // two reloads a whole magazine lies between, giving 35.
    const int size = ammo->_reloadBulletCount;
    _shots += (size - _bulletIndex) + (reloads - _reloads - 1) * size + index;
  }
  _bulletIndex = index;
  _reloads = reloads;
}

void OutcomeTracker::KeepMonsters() {
  const EnemyController* wave = EnemyController::scr.Get();
  if (wave == nullptr) return;
  for (const sf::Ref<BossManager>& monster : wave->activeMonster) {
    if (!monster) continue;
    bool kept = false;
    // A monster stays listed over many frames and must be stored once, or Kills would count its
    // stickmen again. Once the array is full, further monsters are left out.
    for (size_t k = 0; k < _monsterCount && !kept; ++k) kept = _monsters[k] == monster;
    if (!kept && _monsterCount < _monsters.size()) _monsters[_monsterCount++] = monster;
  }
}

int OutcomeTracker::Kills() const {
  int kills = 0;
  if (const EnemyController* wave = EnemyController::scr.Get()) {
    kills += DeadOn(wave->smallBossList) + DeadOn(wave->bigBossList);
  }
  for (size_t k = 0; k < _monsterCount; ++k) {
    if (const BossManager* monster = _monsters[k].Get()) {
      // Large monsters are counted by what is missing: a start of 12 with 5 still active makes 7
      // kills.
      kills += monster->startHealth() - static_cast<int>(monster->activeStickmanList.size());
    }
  }
  return kills;
}

void OutcomeTracker::ReadWeapon(LevelOutcome& outcome) const {
  // The saved level and "none" remain as the answer when no active weapon is found.
  outcome.weaponType = SA::SaveData.weaponLevel;
  outcome.weaponName = "none";
  const PlayerController* player = PlayerController::scr.Get();
  if (player == nullptr) return;
  const auto& weapons = player->weaponUpgrade.weapons;
  for (size_t k = 0; k < weapons.size(); ++k) {
    if (!weapons[k] || !weapons[k]->activeSelf()) continue;
    outcome.weaponType = static_cast<int>(k);
    // "Type 4 Rifle" is the rifle of type 4: the line numbers the type itself.
    std::string name = weapons[k]->name;
    if (name.starts_with("Type ")) {
      // The search starts after "Type ", so it finds the space behind the number; a name without
      // that second space is kept whole.
      const size_t space = name.find(' ', 5);
      if (space != std::string::npos) name = name.substr(space + 1);
    }
    outcome.weaponName = name;
    return;
  }
}

void OutcomeTracker::End(const sf::Engine& engine, bool stuck) {
  _open = false;
  _framesWaiting = 0;
  LevelOutcome outcome;
  outcome.level = _levelAtStart + 1;
  outcome.seed = _request.seed;
  outcome.skill = _request.skill;
  // Another try at the same level counts on, and a different level starts again at 1.
  _attempt = outcome.level == _lastLevel ? _attempt + 1 : 1;
  _lastLevel = outcome.level;
  outcome.attempt = _attempt;
  // A win is recognised by the saved level having passed its value at the start, so that level
  // must be read before the next attempt replaces it.
  outcome.won = !stuck && SA::SaveData.level > _levelAtStart;
  outcome.seconds = engine.time.time() - _startTime;
  outcome.shots = _shots;
  outcome.kills = Kills();
  outcome.coinsEarned = _earned;
  outcome.coinsSpent = _spent;
  outcome.coins = SA::SaveData.coins;
  ReadWeapon(outcome);
  outcome.merges = _merges;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
  // 120 game seconds played in 30 wall seconds give a speed of 4.
  outcome.speed = wall > 0 ? outcome.seconds / wall : 0;
  outcome.rssMb = ResidentMegabytes();
  // Coins that change from here on count toward the next attempt.
  _earned = _spent = 0;

  std::printf("%s%s\n", outcome.Line().c_str(),
              stuck ? " (no result; the autopilot gives up)" : "");
  std::fflush(stdout);
  // Later rows are still tried after a failure, but the message appears once and exitCode stays 1.
  if (_csv != nullptr && _csv->isOpen() && !_csv->Write(outcome) && !_csvFailed) {
    std::fprintf(stderr, "autoplay: the CSV file could not be written\n");
    _csvFailed = true;
  }

  if (outcome.won) {
    ++_wins;
    _lossesInRow = 0;
  } else {
    ++_lossesInRow;
  }
  _stuck = stuck;
  // A win clears the losing streak, so maxTries limits losses in a row and not losses in total.
  _finished = stuck || _wins >= _request.levels || _lossesInRow >= _request.maxTries;
}

}  // namespace stickfall
