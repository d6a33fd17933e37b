/*
 * Draws a new point around the avatar, or around the world origin without one, and hands it to the
 * inherited AttackRoutine each frame.
 */
#include "game/shooting/EnemyWeapon.h"

#include "engine/core/Engine.h"
#include "game/shooting/PlayerController.h"

namespace stickfall {

glm::vec3 EnemyWeapon::Target() {
  const PlayerController* player = PlayerController::scr.Get();
  const glm::vec3 avatar = player != nullptr ? player->transform().position() : glm::vec3(0);
  // Whole-number draws give twelve possible offsets, four in x by three in y.
  const float x = static_cast<float>(engine().random.Range(-2, 2));
  const float y = static_cast<float>(engine().random.Range(0, 3));
  return avatar + glm::vec3(x, y, 0);
}

void EnemyWeapon::OnUpdate() { AttackRoutine(Target(), false); }

}  // namespace stickfall
