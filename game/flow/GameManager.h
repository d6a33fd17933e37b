#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/services/PublisherLevel.h"

namespace sf {
class Material;
}

namespace stickfall {

// The game scene's centre: the level's phase, five game-wide callback lists, the haptic gate and
// the level analytics.
class GameManager : public sf::Component {
 public:
  enum class GameMode { mergeMode = 0, shootMode = 1, endMode = 2 };

  static inline sf::Ref<GameManager> instance;
  static inline sf::Event<> onStart;
  static inline sf::Event<> onPlay;
  static inline sf::Event<> onEnd;
  static inline sf::Event<> onWin;
  static inline sf::Event<> onLose;
  // At most one haptic pulse per 0.1 s of game time: closed by a pulse, reopened here.
  static inline bool canPlayHaptic = false;

  GameMode gameMode = GameMode::mergeMode;
  // One per item type: a piece's badge and the weapon cell behind it (palette names in content).
  std::vector<sf::Color> bgColors;
  std::vector<sf::Material*> monsterMaterials;

  void ChangeGameMode(GameMode mode) { gameMode = mode; }
  void GameStart() { EventLevelStart(); }
  void GameEnd(bool win) { EventLevelEnd(win); }
  void EventLevelStart();
  void EventLevelEnd(bool win);
  // The level-start parameters, in the order the reports list them.
  static sf::AnalyticsParameters LevelStartParameters();
  // The level-end parameters: the start's keys with the result, "continue" and "progress".
  static sf::AnalyticsParameters LevelEndParameters(bool win);

  void OnCreate() override { instance = this; }
  void OnStart() override;
  void OnUpdate() override;

 private:
  float hapticTime = 0;
  std::optional<sf::PublisherLevel> levelEvent;
};

}  // namespace stickfall
