#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// One place for a stickman on a monster's body. A struck holder's stickman dies: the holder stops
// being a target and switches off. Only the death a projectile needs is here so far; the body
// part, the coins and the ragdoll join it with the monsters.
class StickmanHolder : public sf::Component {
 public:
  bool isDead() const { return _isDead; }

  // The stickman's death; a second call does nothing. removeList: leave the monster's list of
  // live stickmen; explode: the ragdoll is thrown (the monster's own death).
  void Dead(bool removeList, bool explode);

 private:
  bool _isDead = false;
};

}  // namespace stickfall
