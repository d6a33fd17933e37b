/*
 * Feeds the aim marker's world point to AttackRoutine every frame.
 */
#include "game/shooting/Minigun.h"

#include "game/shooting/AimManager.h"

namespace stickfall {

void Minigun::OnUpdate() { AttackRoutine(AimManager::AimPoint(), false); }

}  // namespace stickfall
