#include "game/shooting/Weapon.h"

#include "engine/core/Engine.h"

namespace stickfall {

void Weapon::OnCreate() { tr = &transform(); }

void Weapon::AttackRoutine(const glm::vec3& targetPos, bool isRocket) {
  if (!canAttack) {
    _elapsedTime = 0;
    return;
  }
  _elapsedTime += engine().time.deltaTime();
  if (_elapsedTime > intervalTime) {
    Fire(targetPos, isRocket);
    _elapsedTime = 0;
  }
}

void Weapon::Fire(const glm::vec3&, bool) {}

}  // namespace stickfall
