#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/shooting/EnemyWaveLink.h"

namespace sf {
class Material;
class ObjectTemplate;
class SceneObject;
}  // namespace sf

namespace stickfall {

class BigBoss;
class BossManager;
class JuniorBoss;

// The wave of monsters of one level: it wakes the level's large monster or builds its junior and
// big bosses, starts the first of them, pulls the big bosses and the large monster at the player
// while the player is not shooting, starts the next monsters as others die, and ends the level:
// won when every monster is dead, lost when one reaches the player.
class EnemyController : public sf::Component, public EnemyWaveLink {
 public:
  enum class Monster { spider = 0, huggy = 1, godzilla = 2, empty = 3 };

  static constexpr float kCatchDistance = 5;
  static constexpr float kAdvanceRate = 0.3f;    // share of the distance closed per second
  static constexpr float kSlideBackRate = 0.05f;
  static constexpr float kSlideBackZ = -50;
  // Content keeps each count within 0..kMaxBossCount: every boss of a wave is built at once.
  static constexpr int kMaxBossCount = 64;

  static inline sf::Ref<EnemyController> scr;

  Monster bigBossType = Monster::empty;
  std::vector<sf::Ref<BossManager>> activeMonster;
  sf::ObjectTemplate* bigBossPref = nullptr;
  int bigBossCount = 0;
  std::vector<sf::Ref<BigBoss>> bigBossList;
  std::vector<sf::Ref<BigBoss>> activeBigBossList;
  sf::ObjectTemplate* smallBossPref = nullptr;
  int smallBossCount = 0;
  std::vector<sf::Ref<JuniorBoss>> smallBossList;
  std::vector<sf::Ref<JuniorBoss>> activeSmallBossList;
  int smallBossIndex = 0;
  int bigBossIndex = 0;
  glm::vec2 positionBounds{0};
  float startPosZ = 0;
  float horizontalSpeed = 2;
  float verticalSpeed = 2;
  sf::Material* redMat = nullptr;
  sf::Material* blueMat = nullptr;
  int level = 0;
  float moveClamp = 2;
  std::vector<sf::Ref<sf::SceneObject>> bossList;
  bool firstOneHaveColor = false;
  std::vector<int> firstOnesColorIndex;
  bool spawnBigBossFirst = false;
  bool spawnOneBossFirst = false;

  // Builds and starts the wave; runs once per level, a second call is ignored. Content calls it
  // (the level's wave binds it to the level's start); it reads the saved level and the ground's
  // environment when it runs, whatever ran before it.
  void BossActiveSetting();
  void StartMoving(bool m) override;
  void ChangeVerticalDirection(bool forward);
  // A monster died: a junior boss (true, false), a big boss (false, true), the large monster
  // (false, false). Starts the next monsters and declares the win.
  void DeadControl(bool small, bool big);
  void MoveEnemies();
  // A monster reached the player: the level is lost. Only the first call of a level does
  // anything: a second monster arriving in the same frame (or later, while the wave slides back)
  // would restart the braking from full speed.
  void EndGame();

  bool built() const { return _built; }
  bool move() const { return _move; }
  bool moveBackEnemies() const { return _moveBackEnemies; }
  int envIndex() const { return _envIndex; }
  float inverse() const { return _inverse; }
  bool isGameEnding() const { return _isGameEnding; }
  int smallDeadCount() const { return _smallDeadCount; }
  int bigDeadCount() const { return _bigDeadCount; }
  bool largeWave() const { return _largeWave; }  // a large monster is the whole wave

  // EnemyWaveLink: the aim's view of the current monster's stickmen.
  int CurrentStickmanCount() const override;
  glm::vec3 CurrentStickmanPosition(int index) const override;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void MoveBackEnemies();
  sf::Routine StopCar();
  void BuildWave();
  void StartWave();
  // Starts the junior (or big) boss at the list's index; past the end of the list it does
  // nothing, so content with fewer monsters than a rule asks for starts what it has.
  void StartNextSmall();
  void StartNextBig();
  int SmallLeft() const;  // created and not yet started, counted when asked
  int BigLeft() const;
  void RandomColor(JuniorBoss& boss, int lowerBound);
  void SetColor(JuniorBoss& boss, int color);
  void CaughtReaction();

  int _envIndex = 0;
  float _inverse = 1;
  int _smallDeadCount = 0;
  int _bigDeadCount = 0;
  bool _move = false;
  bool _isGameEnding = false;
  bool _moveBackEnemies = false;
  bool _built = false;      // BossActiveSetting has run
  bool _largeWave = false;  // a large monster was woken: it is the whole wave
};

}  // namespace stickfall
