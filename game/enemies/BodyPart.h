#pragma once

#include <utility>
#include <vector>

#include "engine/assets/Reflect.h"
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

  // A part is severed once this share of its stickmen, or fewer, is left.
  static constexpr float kSeverShare = 0.3f;

  std::vector<sf::Ref<StickmanHolder>> additionalList;
  PartType myPartType = PartType::body;
  // Every holder of the part once, in the order found: its own subtree, then additionalList.
  std::vector<sf::Ref<StickmanHolder>> stickmanList;

  // A holder of this part lost its stickman.
  void DetectChild();

  int bodyHealth() const { return _bodyHealth; }
  bool isDead() const { return _isDead; }
  BossManager* bossManager() const;

  void OnCreate() override { Init(); }

 private:
  void Init();
  void Add(StickmanHolder* holder);
  void Dead();

  sf::Ref<BossManager> _bossManager;
  int _bodyHealth = 0;
  bool _isDead = false;
};

}  // namespace stickfall

// Content names of the part types, for every kind of monster's parts.
template <>
struct sf::EnumNames<stickfall::BodyPart::PartType> {
  using T = stickfall::BodyPart::PartType;
  static constexpr std::pair<const char*, T> values[] = {
      {"leftLeg", T::leftLeg}, {"rightLeg", T::rightLeg}, {"leftArm", T::leftArm},
      {"rightArm", T::rightArm}, {"body", T::body},       {"head", T::head}};
};
