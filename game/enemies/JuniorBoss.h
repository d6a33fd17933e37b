#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/enemies/BodyPart.h"

namespace sf {
class Animator;
class Material;
class ObjectTemplate;
class SceneObject;
}  // namespace sf

namespace stickfall {

class JuniorStickmanHolder;
class StickmanEnemy;
class Trigger;

// The small monster of the shoot phase: a figure of holders that runners fill once it starts. Its
// stickmen die under fire; a severed leg makes it limp, a second severed part brings it down, a
// third kills it, and so do enough deaths. Between hits it walks at the player.
class JuniorBoss : public sf::Component {
 public:
  static constexpr float kHitWaitTime = 7;  // base pause, in seconds, after a start or a death
  static constexpr float kCatchDistance = 5;
  static constexpr double kRunnerInterval = 0.2;  // real seconds between two runners
  static constexpr double kDelayedStart = 15;     // real seconds before a delayed start sends

  int myColor = 0;
  std::vector<sf::Ref<JuniorStickmanHolder>> stickmanHolders;
  std::vector<sf::Ref<JuniorStickmanHolder>> activeStickmanList;
  sf::Ref<sf::Animator> animator;
  sf::Ref<Trigger> trigger;
  sf::Material* aliveMaterial = nullptr;
  sf::Material* greyMat = nullptr;
  sf::ObjectTemplate* ragdollPref = nullptr;
  sf::ObjectTemplate* prefStickman = nullptr;
  glm::vec3 startPos{0};

  void StartBoss(bool isDelay);
  // The level-0 start: the runners stand on the boss at once. Neither argument changes anything.
  void StartBoss(float waitTime, bool isDelay);
  // The catch volume reports an object: a runner of this boss not yet taken gets a free holder.
  void OpenStickman(sf::SceneObject& obj);
  // One of its holders' stickmen died.
  void ClosedStickman();
  void SeverBodyPart(BodyPart::PartType partType);
  void HighlightActive() {}

  bool isDead() const { return _isDead; }
  const std::vector<BodyPart::PartType>& bodyParts() const { return _bodyParts; }
  float myRandom() const { return _myRandom; }
  float hitElapsed() const { return _hitElapsed; }
  int activatedCount() const { return _activatedCount; }
  // Whether the catch volume should report `obj`: a runner of this boss not yet taken.
  bool Accepts(sf::SceneObject& obj) const;
  // The runners made ahead of play, one per holder, handed out by the starts.
  const std::vector<sf::Ref<StickmanEnemy>>& runners() const { return _runners; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Init();
  void SpawnStickman(int count);
  void SpawnStickman(int count, bool noWait);
  sf::Routine MoveUp();
  sf::Routine DelayedStart(int count);
  sf::Routine ReleaseRunners(int first, int count);
  // The next runner of the pool, or nullptr (logged) once every one has been sent.
  StickmanEnemy* TakeRunner();
  void Dead();

  std::vector<BodyPart::PartType> _bodyParts;
  std::vector<sf::Ref<StickmanEnemy>> _runners;
  int _runnersSent = 0;
  float _myRandom = 0;
  float _hitElapsed = 0;
  int _stickman_index = 0;
  int _activatedCount = 0;
  bool _movedUp = false;
  bool _isDead = false;
};

}  // namespace stickfall
