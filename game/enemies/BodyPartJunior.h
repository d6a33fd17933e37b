#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/BodyPart.h"

namespace stickfall {

class BigBoss;
class JuniorBoss;
class JuniorStickmanHolder;

// A body part of a junior or big boss: the holders of its own subtree plus any listed in
// additionalList, each once. Once at most 20 % of its stickmen are left it is severed, once, and
// tells the boss above it which part it was.
class BodyPartJunior : public sf::Component {
 public:
  static constexpr float kSeverShare = 0.2f;

  BodyPart::PartType myPartType = BodyPart::PartType::body;
  std::vector<sf::Ref<JuniorStickmanHolder>> additionalList;
  std::vector<sf::Ref<JuniorStickmanHolder>> stickmanList;

  // A holder of this part lost its stickman.
  void DetectChild();

  int bodyHealth() const { return _bodyHealth; }
  bool isDead() const { return _isDead; }

  void OnCreate() override { Init(); }

 private:
  void Init();
  void Add(JuniorStickmanHolder* holder);
  void Dead();

  sf::Ref<JuniorBoss> _juniorBossManager;
  sf::Ref<BigBoss> _bigBossManager;
  int _bodyHealth = 0;
  bool _isDead = false;
};

}  // namespace stickfall
