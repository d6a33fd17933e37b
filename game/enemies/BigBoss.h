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

// The big monster built of stickmen: filled by runners like a junior boss, but pulled at the
// player by the wave rather than walking, never paused by hits, and killed only by its third
// severed part. Its stickmen fall as larger ragdolls.
class BigBoss : public sf::Component {
 public:
  static constexpr double kRunnerInterval = 0.2;  // real seconds between two runners
  static constexpr double kDelayedStart = 15;     // real seconds before a delayed start sends

  bool isRed = false;
  std::vector<sf::Ref<JuniorStickmanHolder>> stickmanHolders;
  std::vector<sf::Ref<JuniorStickmanHolder>> activeStickmanList;
  sf::Ref<sf::Animator> animator;
  sf::Ref<Trigger> trigger;
  sf::Material* aliveMaterial = nullptr;
  sf::ObjectTemplate* ragdollPref = nullptr;
  sf::ObjectTemplate* prefStickman = nullptr;
  glm::vec3 startPos{0};

  void StartBoss(bool isDelay);
  void OpenStickman(sf::SceneObject& obj);
  void ClosedStickman();
  void SeverBodyPart(BodyPart::PartType partType);
  void HighlightActive() {}

  bool isDead() const { return _isDead; }
  const std::vector<BodyPart::PartType>& bodyParts() const { return _bodyParts; }
  // Whether the catch volume should report `obj`: a runner of this boss not yet taken.
  bool Accepts(sf::SceneObject& obj) const;
  const std::vector<sf::Ref<StickmanEnemy>>& runners() const { return _runners; }

  void OnCreate() override;
  void OnStart() override;

 private:
  void Init();
  void SpawnStickman(int count);
  sf::Routine MoveUp();
  sf::Routine DelayedStart(int count);
  void Dead();

  std::vector<BodyPart::PartType> _bodyParts;
  std::vector<sf::Ref<StickmanEnemy>> _runners;
  int _runnersSent = 0;
  int _stickman_index = 0;
  bool _movedUp = false;
  bool _isDead = false;
};

}  // namespace stickfall
