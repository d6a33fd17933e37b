#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickfall {

class BossManager;
class StickmanHolder;

// A body part of a large monster: the holders of its own subtree plus any listed in
// additionalList. Once at most 30 % of its stickmen are left it is severed, once, and tells its
// monster which part it was.
class BodyPart : public sf::Component {
 public:
  // Shared by every monster's parts; the numbers are what content and save-free tooling see.
  enum class PartType { leftLeg = 0, rightLeg = 1, leftArm = 2, rightArm = 3, body = 4, head = 5 };

  std::vector<sf::Ref<StickmanHolder>> additionalList;
  PartType myPartType = PartType::body;
  std::vector<sf::Ref<StickmanHolder>> stickmanList;

  // A holder of this part lost its stickman.
  void DetectChild();

  int bodyHealth() const { return _bodyHealth; }
  bool isDead() const { return _isDead; }
  BossManager* bossManager() const;

  void OnCreate() override { Init(); }

 private:
  void Init();
  void Dead();

  sf::Ref<BossManager> _bossManager;
  int _bodyHealth = 0;
  bool _isDead = false;
};

}  // namespace stickfall
