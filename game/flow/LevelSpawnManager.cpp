#include "game/flow/LevelSpawnManager.h"

#include <algorithm>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/framework/SA.h"

namespace stickfall {
namespace {

// Template numbers 1..levelCount, without the tutorial ones once the first pass is over.
std::vector<int> LevelList(int level, int levelCount, const std::vector<int>& tutorialLevels,
                           bool& looped) {
  std::vector<int> list;
  // Code may set levelCount too; a count past the limit would never end the loop at INT_MAX.
  levelCount = std::clamp(levelCount, 1, LevelSpawnManager::kMaxLevelCount);
  for (int number = 1; number <= levelCount; ++number) list.push_back(number);
  looped = false;
  if (level >= static_cast<int>(list.size())) {
    for (int tutorial : tutorialLevels) {
      auto found = std::find(list.begin(), list.end(), tutorial);
      if (found != list.end()) list.erase(found);
    }
    looped = true;
  }
  return list;
}

}  // namespace

LevelSpawnManager::Choice LevelSpawnManager::Choose(int level, int levelCount,
                                                    const std::vector<int>& tutorialLevels,
                                                    int previousLoops) {
  Choice choice;
  choice.loops = previousLoops;
  std::vector<int> list = LevelList(level, levelCount, tutorialLevels, choice.looped);
  if (list.empty()) {
    // Every template is a tutorial level, or there are none: the cycle would divide by zero.
    // Cycling through all templates keeps the game playable.
    sf::Log::Error("Levels: no level is left to cycle through; playing every level again");
    list.clear();
    const int count = std::clamp(levelCount, 1, kMaxLevelCount);
    for (int number = 1; number <= count; ++number) list.push_back(number);
  }
  const int count = static_cast<int>(list.size());
  const int tutorials = static_cast<int>(tutorialLevels.size());
  if (choice.looped) choice.loops = (level - tutorials) / count;
  int index = choice.looped ? level - tutorials : level;
  index %= count;
  if (index < 0) index += count;
  choice.levelName = list[static_cast<size_t>(index)];
  return choice;
}

void LevelSpawnManager::OnEdited() { levelCount = std::clamp(levelCount, 1, kMaxLevelCount); }

void LevelSpawnManager::OnStart() {
  SetValues();
  SpawnLevel();
}

void LevelSpawnManager::SetValues() {
  const int level = SA::SaveData.level;
  levelNumber = level + 1;
  _choice = Choose(level, levelCount, tutorialLevels, loops);
  looped = _choice.looped;
  loops = _choice.loops;
}

void LevelSpawnManager::SpawnLevel() {
  if (!spawn) return;
  if (openThis && openThisLevel != nullptr) {
    obj = openThisLevel;
  } else {
    levelName = _choice.levelName;
    const std::string path = LevelPath(levelName);
    // The level's own template goes when its scene does; the shared ones it instances stay.
    obj = engine().resources.LoadForScene<sf::ObjectTemplate>(path);
    if (obj == nullptr) {
      sf::Log::Error("Levels: no level template at \"" + path + "\"");
      return;
    }
  }
  if (obj->root() == nullptr) return;
  const sf::Transform& placement = obj->root()->transform();
  currentLevel = obj->Instantiate(placement.localPosition(), placement.localRotation());
}

}  // namespace stickfall
