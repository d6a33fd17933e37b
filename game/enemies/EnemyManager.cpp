#include "game/enemies/EnemyManager.h"

namespace stickfall {

void EnemyManager::OnUpdate() {}

}  // namespace stickfall
