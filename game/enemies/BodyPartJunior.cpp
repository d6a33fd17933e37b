#include "game/enemies/BodyPartJunior.h"

#include "engine/core/SceneObject.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/JuniorStickmanHolder.h"

namespace stickfall {

void BodyPartJunior::Add(JuniorStickmanHolder* holder) {
  if (holder == nullptr) return;
  // A holder both under the part and in its additionalList (or listed twice) counts once: counted
  // twice, the part's health would never fall to its threshold.
  for (const sf::Ref<JuniorStickmanHolder>& listed : stickmanList) {
    if (listed.Get() == holder) return;
  }
  stickmanList.emplace_back(holder);
  holder->InitBody(this);
}

void BodyPartJunior::Init() {
  stickmanList.clear();
  std::vector<JuniorStickmanHolder*> own;
  gameObject().GetComponentsInChildren(own, true);
  stickmanList.reserve(own.size() + additionalList.size());
  for (JuniorStickmanHolder* holder : own) Add(holder);
  for (const sf::Ref<JuniorStickmanHolder>& extra : additionalList) Add(extra.Get());
  _bodyHealth = static_cast<int>(stickmanList.size());
  _juniorBossManager = GetComponentInParent<JuniorBoss>(true);
  _bigBossManager = GetComponentInParent<BigBoss>(true);
}

void BodyPartJunior::DetectChild() {
  _bodyHealth -= 1;
  if (static_cast<float>(stickmanList.size()) * kSeverShare >= static_cast<float>(_bodyHealth)) {
    Dead();
  }
}

void BodyPartJunior::Dead() {
  if (_isDead) return;
  // Marked only after the boss has reacted: a part whose last stickmen die during the boss's own
  // death reports again, and the boss logs it as one severing too many.
  if (JuniorBoss* junior = _juniorBossManager.Get()) junior->SeverBodyPart(myPartType);
  if (BigBoss* big = _bigBossManager.Get()) big->SeverBodyPart(myPartType);
  _isDead = true;
}

}  // namespace stickfall
