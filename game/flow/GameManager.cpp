#include "game/flow/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/services/Publisher.h"
#include "game/flow/EventScript.h"
#include "game/flow/LevelSpawnManager.h"
#include "game/framework/SA.h"

namespace stickfall {

void GameManager::OnStart() {
  onStart.Invoke();
  gameMode = GameMode::mergeMode;
  SA::onStart.Add(this, [this] { GameStart(); });
  SA::onEnd.Add(this, [this](bool win) { GameEnd(win); });
}

void GameManager::OnUpdate() {
  if (canPlayHaptic) return;
  hapticTime += engine().time.deltaTime();
  if (hapticTime >= 0.1f) {
    canPlayHaptic = true;
    hapticTime = 0;
  }
}

namespace {

// What the level reports share; without a level manager in the scene, the record's level.
struct LevelValues {
  int64_t number;
  int64_t name;
  int64_t loop;
};

LevelValues CurrentLevel() {
  const LevelSpawnManager* levels = LevelSpawnManager::scr.Get();
  const int number = levels != nullptr ? levels->levelNumber : SA::GetLevel() + 1;
  return {number, levels != nullptr ? levels->levelName : number,
          (levels != nullptr ? levels->loops : 0) + 1};
}

}  // namespace

sf::AnalyticsParameters GameManager::LevelStartParameters() {
  const LevelValues level = CurrentLevel();
  return {
      {"level_number", level.number},
      {"level_name", level.name},
      {"level_count", int64_t{SA::SaveData.levelStarts}},
      {"level_loop", level.loop},
      {"level_random", std::string("False")},
      {"level_type", std::string("normal")},
  };
}

sf::AnalyticsParameters GameManager::LevelEndParameters(bool win) {
  const LevelValues level = CurrentLevel();
  return {
      {"level_number", level.number},
      {"level_name", level.name},
      {"level_count", int64_t{SA::SaveData.levelStarts}},
      {"level_loop", level.loop},
      {"result", std::string(win ? "win" : "lose")},
      {"continue", int64_t{0}},
      {"level_random", std::string("False")},
      {"level_type", std::string("normal")},
      {"progress", int64_t{100}},
  };
}

void GameManager::EventLevelStart() {
  ++SA::SaveData.levelStarts;
  EventScript::LevelStart(LevelStartParameters());
  levelEvent = sf::Publisher().Level(SA::GetLevel() + 1);
  levelEvent->ProgressionStart();
}

void GameManager::EventLevelEnd(bool win) {
  EventScript::LevelEnd(static_cast<int>(CurrentLevel().number), win);
  // The parameter set goes out too: it is the only report of a level's end that carries its
  // result and its time ("levelFinish"), and it stops the level timer the start began.
  EventScript::LevelEnd(LevelEndParameters(win));
  if (!levelEvent) return;
  if (win) {
    levelEvent->ProgressionComplete();
  } else {
    levelEvent->ProgressionFailed();
  }
}

}  // namespace stickfall
