#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace stickfall {

// Hit points of something that is shot but is not a stickman. Hits are not clamped: every hit on
// a spent Health raises OnDeath again.
class Health : public sf::Component {
 public:
  sf::Event<> onHit;    // a hit that left hit points above 0
  sf::Event<> OnDeath;  // a hit that left 0 or fewer

  int currentHealth() const { return _currentHealth; }
  // A negative start counts as 0.
  void InitializeHealth(int startingHealth) { _currentHealth = startingHealth < 0 ? 0 : startingHealth; }
  void GetHit(int damageValue);

 private:
  int _currentHealth = 0;
};

}  // namespace stickfall
