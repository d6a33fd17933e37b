/*
 * Like Rifle's update, but passes true, so the launch is told it is a rocket.
 */
#include "game/shooting/Rocket.h"

#include "game/shooting/AimManager.h"

namespace stickfall {

void Rocket::OnUpdate() { AttackRoutine(AimManager::AimPoint(), true); }

}  // namespace stickfall
