/*
 * Passes the marker's latest hit point to AttackRoutine each frame.
 */
#include "game/shooting/Pistol.h"

#include "game/shooting/AimManager.h"

namespace stickfall {

void Pistol::OnUpdate() { AttackRoutine(AimManager::AimPoint(), false); }

}  // namespace stickfall
