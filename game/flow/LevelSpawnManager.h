#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class ObjectTemplate;
class SceneObject;
}

namespace stickfall {

// Which level template the saved level plays, and the one copy of it in the game scene. Levels
// play once in order; after the last one they cycle without the tutorial levels.
class LevelSpawnManager : public sf::Component {
 public:
  static inline sf::Ref<LevelSpawnManager> scr;
  static inline sf::Ref<sf::SceneObject> currentLevel;

  // Content keeps levelCount within 1..kMaxLevelCount; the level list is built from it.
  static constexpr int kMaxLevelCount = 1000;
  static std::string LevelPath(int number) { return "Levels/Level " + std::to_string(number); }

  int levelCount = 1;
  std::vector<int> tutorialLevels;
  bool openThis = false;
  sf::ObjectTemplate* openThisLevel = nullptr;
  bool spawn = true;

  int levelNumber = 0;  // the level being played, from 1
  int levelName = 0;    // the number of the template spawned
  int loops = 0;        // completed passes through the repeating cycle

  // The choice for a record level L, without spawning (the development panel and tests).
  struct Choice {
    int levelName = 0;
    int loops = 0;
    bool looped = false;
  };
  static Choice Choose(int level, int levelCount, const std::vector<int>& tutorialLevels,
                       int previousLoops = 0);

  void OnCreate() override { scr = this; }
  void OnStart() override;
  void OnDestroy() override { currentLevel = nullptr; }
  void OnEdited() override;

 private:
  void SetValues();
  void SpawnLevel();

  Choice _choice;  // made once per scene by SetValues
  bool looped = false;
  sf::ObjectTemplate* obj = nullptr;
};

}  // namespace stickfall
