/*
 * Cycles projectiles from the supply to the magazine, into flight and back to the supply. OnCreate
 * has to fill the supply before OnStart loads the first magazine; after that GetBullet takes from
 * the front of the magazine and AddProjectile returns to the end of the supply. _bulletIndex
 * counts the shots taken from the current magazine, and its reaching _reloadBulletCount is what
 * asks for the next load.
 */
#include "game/shooting/AmmoStorage.h"

#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/shooting/Projectile.h"

namespace stickfall {

void AmmoStorage::OnCreate() {
  // Room for the whole supply in every list, so moving projectiles between them never allocates.
  _bulletList.reserve(kSupplySize);
  _magazineList.reserve(kSupplySize);
  if (prefab == nullptr || prefab->root() == nullptr) {
    sf::Log::Error("AmmoStorage on \"" + gameObject().HierarchyPath() +
                   "\": no projectile template (prefab); the weapon cannot fire");
    return;
  }
  if (prefab->root()->GetComponent<Projectile>() == nullptr) {
    sf::Log::Error("AmmoStorage on \"" + gameObject().HierarchyPath() +
                   "\": the template's root has no Projectile; the weapon cannot fire");
    return;
  }
  // Only reported here: the supply is still spawned, but LoadTheMagazine can never gather that
  // many and leaves the magazine spent.
  if (_reloadBulletCount > kSupplySize) {
    sf::Log::Error("AmmoStorage on \"" + gameObject().HierarchyPath() + "\": a magazine of " +
                   std::to_string(_reloadBulletCount) + " is more than the supply of " +
                   std::to_string(kSupplySize) + "; the weapon cannot fire");
  }
  for (int i = 0; i < kSupplySize; ++i) {
    sf::SceneObject* copy = prefab->Instantiate(&transform());
    copy->SetActive(false);
    Projectile* projectile = copy->GetComponent<Projectile>();
    // The link a projectile uses to hand itself back through AddProjectile when it closes.
    projectile->SetStorage(this);
    _bulletList.push_back(projectile);
  }
}

void AmmoStorage::OnUpdate() {
  const sf::Input* input = engine().FindSystem<sf::Input>();
  if (input != nullptr && input->keyPressed(sf::Key::Space)) LoadTheMagazine();
  CheckTheMagazine();
}

Projectile* AmmoStorage::GetBullet() {
  // Both checks are needed: before the first load _bulletIndex is 0, so magazineIsFull() can
  // already be true while the list is still empty.
  if (!magazineIsFull() || _magazineList.empty()) return nullptr;
  Projectile* projectile = _magazineList.front().Get();
  ExitProjectile(_magazineList);
  ++_bulletIndex;
  CheckTheMagazine(_bulletIndex);
  return projectile;
}

void AmmoStorage::CheckTheMagazine(int) {
  // A magazine size of 0 would meet the second condition from the start, hence the first one.
  if (_reloadBulletCount > 0 && _bulletIndex >= _reloadBulletCount) LoadTheMagazine();
}

void AmmoStorage::LoadTheMagazine() {
  // What the old magazine still held was never fired: back to the supply, not lost.
  for (const sf::Ref<Projectile>& left : _magazineList) {
    if (left) _bulletList.push_back(left);
  }
  _magazineList.clear();
  if (_reloadBulletCount <= 0) return;
  // Compared after the leftovers went back: with a magazine of 30, a supply of 25 and 5 leftovers
  // are just enough to load.
  if (static_cast<int>(_bulletList.size()) < _reloadBulletCount) {
    // Every projectile is in flight: the weapon waits for the first to come back.
    _bulletIndex = _reloadBulletCount;
    // OnUpdate retries the load every frame while the magazine is spent, so an unguarded warning
    // would fill the log.
    if (!_shortReported) {
      sf::Log::Warning("AmmoStorage on \"" + gameObject().HierarchyPath() +
                       "\": the supply is short of a magazine; waiting for projectiles in flight "
                       "(said once per storage)");
      _shortReported = true;
    }
    return;
  }
  _magazineList.assign(_bulletList.begin(), _bulletList.begin() + _reloadBulletCount);
  _bulletList.erase(_bulletList.begin(), _bulletList.begin() + _reloadBulletCount);
  _bulletIndex = 0;
  // Counted only for a load that succeeded, so the display does not refill its cells while the
  // weapon is still waiting.
  ++_reloadCount;
}

void AmmoStorage::AddProjectile(Projectile& projectile) {
  if (static_cast<int>(_bulletList.size()) >= kSupplySize) return;  // never more than were spawned
  _bulletList.push_back(&projectile);
}

void AmmoStorage::ExitProjectile(std::vector<sf::Ref<Projectile>>& list) {
  if (!list.empty()) list.erase(list.begin());
}

}  // namespace stickfall
