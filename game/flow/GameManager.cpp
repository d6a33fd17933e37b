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

sf::AnalyticsParameters GameManager::LevelStartParameters() {
  const LevelSpawnManager* levels = LevelSpawnManager::scr.Get();
  const int levelNumber = levels != nullptr ? levels->levelNumber : SA::GetLevel() + 1;
  const int levelName = levels != nullptr ? levels->levelName : levelNumber;
  const int loops = levels != nullptr ? levels->loops : 0;
  return {
      {"level_number", int64_t{levelNumber}},
      {"level_name", int64_t{levelName}},
      {"level_count", int64_t{SA::SaveData.levelStarts}},
      {"level_loop", int64_t{loops + 1}},
      {"level_random", std::string("False")},
      {"level_type", std::string("normal")},
  };
}

void GameManager::EventLevelStart() {
  ++SA::SaveData.levelStarts;
  EventScript::LevelStart(LevelStartParameters());
  levelEvent = sf::Publisher().Level(SA::GetLevel() + 1);
  levelEvent->ProgressionStart();
}

void GameManager::EventLevelEnd(bool win) {
  const LevelSpawnManager* levels = LevelSpawnManager::scr.Get();
  EventScript::LevelEnd(levels != nullptr ? levels->levelNumber : SA::GetLevel() + 1, win);
  if (!levelEvent) return;
  if (win) {
    levelEvent->ProgressionComplete();
  } else {
    levelEvent->ProgressionFailed();
  }
}

}  // namespace stickfall
