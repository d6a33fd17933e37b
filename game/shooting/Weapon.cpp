/*
 * Turns held fire into launched projectiles. AttackRoutine gathers time while canAttack holds and
 * then calls Fire, which draws a projectile from the storage found in OnCreate, launches it and
 * plays the shot's cue.
 */
#include "game/shooting/Weapon.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/SoundService.h"
#include "game/shooting/AmmoStorage.h"
#include "game/shooting/Projectile.h"

namespace stickfall {

void Weapon::OnCreate() {
  tr = &transform();
  _ammoStorage = GetComponent<AmmoStorage>();
}

// The ref is filled only from GetComponent<AmmoStorage>, so the downcast holds; a null ref gives
// null.
AmmoStorage* Weapon::ammoStorage() const { return static_cast<AmmoStorage*>(_ammoStorage.Get()); }

void Weapon::AttackRoutine(const glm::vec3& targetPos, bool isRocket) {
  if (!canAttack) {
    // Releasing fire drops the gathered time, so a new hold waits the whole interval before its
    // first shot.
    _elapsedTime = 0;
    return;
  }
  _elapsedTime += engine().time.deltaTime();
  if (_elapsedTime > intervalTime) {
    Fire(targetPos, isRocket);
    // Reset even when Fire launched nothing, so a failed try also waits a full interval.
    _elapsedTime = 0;
  }
}

void Weapon::Fire(const glm::vec3& targetPos, bool isRocket) {
  AmmoStorage* storage = ammoStorage();
  // These early returns come before the sound, so a try without a projectile stays silent.
  if (storage == nullptr || !storage->magazineIsFull()) return;
  Projectile* projectile = storage->GetBullet();
  if (projectile == nullptr) return;
  const glm::vec3 barrel = barrelPoint ? barrelPoint->transform().position() : tr->position();
  projectile->Launch(barrel, targetPos, isRocket);
  sf::SoundService::Current().Play(shotSound);
}

}  // namespace stickfall
