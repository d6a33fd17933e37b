/*
 * Spawns one enemy each time its timer passes spawnTime, placed relative to bossController.
 */
#include "game/enemies/EnemyManager.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace stickfall {

void EnemyManager::OnUpdate() {
  _t += engine().time.deltaTime();
  if (_t <= spawnTime) return;
  // Reset before the checks below, so a spawn that cannot be made is dropped and the next try
  // comes a full spawnTime later.
  _t = 0;
  const sf::SceneObject* anchor = bossController.Get();
  if (enemyPref == nullptr || anchor == nullptr) return;
  const glm::vec3 b = anchor->transform().position();
  const float x = engine().random.Range(-kHalfWidth, kHalfWidth);
  sf::SceneObject* enemy = enemyPref->Instantiate(&transform());
  if (enemy == nullptr) return;
  // A world position set after parenting, so the parent's own place does not shift the spawn.
  enemy->transform().SetPosition({x, b.y, b.z - kAhead});
  enemy->SetActive(true);
}

}  // namespace stickfall
