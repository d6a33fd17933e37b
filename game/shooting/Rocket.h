#pragma once

#include "game/shooting/Weapon.h"

namespace stickfall {

// A player weapon: fires rockets at the aim point.
class Rocket : public Weapon {
 public:
  void OnUpdate() override;
};

}  // namespace stickfall
