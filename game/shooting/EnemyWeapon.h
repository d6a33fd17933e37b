#pragma once

#include "game/shooting/Weapon.h"

namespace stickfall {

// A weapon for enemies: fires bullets near the avatar, a random offset of -2..1 in x and 0..2 in
// y drawn every frame. Nothing arms it in code; content sets canAttack where it should fire.
class EnemyWeapon : public Weapon {
 public:
  // The avatar's position plus a fresh random offset.
  glm::vec3 Target();
  void OnUpdate() override;
};

}  // namespace stickfall
