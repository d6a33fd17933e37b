/*
 * Feeds the shared aim point to the base weapon's fire gate on each update, with the rocket flag
 * off.
 */
#include "game/shooting/Rifle.h"

#include "game/shooting/AimManager.h"

namespace stickfall {

void Rifle::OnUpdate() { AttackRoutine(AimManager::AimPoint(), false); }

}  // namespace stickfall
