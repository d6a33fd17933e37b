#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/enemies/BodyPart.h"

namespace sf {
class Animator;
class Collider;
class Material;
class ObjectTemplate;
class Rigidbody;
}  // namespace sf

namespace stickfall {

class StickmanHolder;

// A large monster standing in the level until the wave wakes it: a body of holders over ragdoll
// bones, all its stickmen shown from the start. Each kind reacts to its severed parts in its own
// way; when it dies it collapses as a ragdoll, blows its last stickmen off and rides away with
// the ground.
class BossManager : public sf::Component {
 public:
  static inline sf::Ref<BossManager> scr;

  sf::Material* aliveMat = nullptr;
  sf::Material* deadMat = nullptr;
  std::vector<sf::Ref<StickmanHolder>> activeStickmanList;
  sf::ObjectTemplate* prefRagdollStickman = nullptr;
  sf::Ref<sf::Animator> animator;
  bool isDead = false;

  void CalculateHealth();
  virtual void SeverBodyPart(BodyPart::PartType partType) = 0;

  int currentHealth() const { return _currentHealth; }
  int startHealth() const { return _startHealth; }
  int deadThresold() const { return _deadThresold; }
  const std::vector<BodyPart::PartType>& bodyParts() const { return _bodyParts; }

  void OnCreate() override;
  void OnStart() override;

 protected:
  virtual void SetDeathThreshold() = 0;
  void Dead();

  int _currentHealth = 0;
  int _startHealth = 0;
  int _deadThresold = 0;
  std::vector<BodyPart::PartType> _bodyParts;

 private:
  void RagdollActive(bool active);
  sf::Routine delayDead();

  std::vector<sf::Rigidbody*> _rbList;
  std::vector<sf::Collider*> _colList;
};

}  // namespace stickfall
