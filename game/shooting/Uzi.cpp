/*
 * Passes the aim point to the shared fire gate as a bullet weapon; its rate comes from
 * intervalTime.
 */
#include "game/shooting/Uzi.h"

#include "game/shooting/AimManager.h"

namespace stickfall {

void Uzi::OnUpdate() { AttackRoutine(AimManager::AimPoint(), false); }

}  // namespace stickfall
