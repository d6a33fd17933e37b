#pragma once

#include "game/shooting/Weapon.h"

namespace stickfall {

// A player weapon: fires bullets at the aim point.
class Rifle : public Weapon {
 public:
  void OnUpdate() override;
};

}  // namespace stickfall
