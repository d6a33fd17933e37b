#include "game/enemies/BossManager.h"

namespace stickfall {

void BossManager::OnCreate() {}
void BossManager::OnStart() {}
void BossManager::CalculateHealth() {}
void BossManager::Dead() {}
void BossManager::RagdollActive(bool) {}
sf::Routine BossManager::delayDead() { co_return; }

}  // namespace stickfall
