/*
 * Subtracts the damage, then raises exactly one event per hit.
 */
#include "game/shooting/Health.h"

namespace stickfall {

void Health::GetHit(int damageValue) {
  _currentHealth -= damageValue;
  if (_currentHealth <= 0) {
    OnDeath.Invoke();
  } else {
    onHit.Invoke();
  }
}

}  // namespace stickfall
