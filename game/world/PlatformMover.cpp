/*
 * Advances a platform along local z by frame time times the row's current speed, read afresh each
 * update, so a speed change needs no message to the platforms.
 */
#include "game/world/PlatformMover.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"
#include "game/world/InfinityEnviorement.h"

namespace stickfall {

void PlatformMover::ChangePosition(const glm::vec3& newPos) {
  transform().SetLocalPosition(transform().localPosition() + newPos);
}

void PlatformMover::OnUpdate() {
  const GameManager* manager = GameManager::instance.Get();
  // A missing manager counts as not shooting, so the platform stands still.
  if (manager == nullptr || manager->gameMode != GameManager::GameMode::shootMode || !move) return;
  const InfinityEnviorement* row = InfinityEnviorement::scr.Get();
  if (row == nullptr) return;
  _deltaZ = engine().time.deltaTime() * row->moveSpeed;
  glm::vec3 position = transform().localPosition();
  position.z += _deltaZ;
  transform().SetLocalPosition(position);
}

}  // namespace stickfall
