#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class ObjectTemplate;
}

namespace stickfall {

class Projectile;

// A weapon's ammunition: a fixed supply of projectiles spawned once, switched off, handed out
// through a magazine that reloads the moment its last projectile is taken (or on the space bar).
// A projectile switched off after its hit or its 5 seconds, and those a reload drops, go back to
// the end of the supply, so a weapon never runs dry; the supply never grows.
class AmmoStorage : public sf::Component {
 public:
  static constexpr int kSupplySize = 500;

  sf::ObjectTemplate* prefab = nullptr;
  int _reloadBulletCount = 0;  // magazine size

  // The supply, oldest first, and the current magazine, next projectile first.
  const std::vector<sf::Ref<Projectile>>& bulletList() const { return _bulletList; }
  const std::vector<sf::Ref<Projectile>>& magazineList() const { return _magazineList; }
  int bulletIndex() const { return _bulletIndex; }
  // Full magazines loaded so far: the display refills when it changes.
  int reloadCount() const { return _reloadCount; }
  // The current magazine still holds a projectile.
  bool magazineIsFull() const { return _bulletIndex < _reloadBulletCount; }

  // The next projectile, or nullptr when the magazine is spent; taking the last one reloads.
  Projectile* GetBullet();
  // Puts what is left of the magazine back into the supply and loads a full one, if the supply
  // holds enough; otherwise the magazine stays spent until enough come back.
  void LoadTheMagazine();
  void AddProjectile(Projectile& projectile);
  static void ExitProjectile(std::vector<sf::Ref<Projectile>>& list);
  // Reloads a spent magazine; the argument is not used.
  void CheckTheMagazine(int index = 0);

  void OnCreate() override;
  void OnStart() override { LoadTheMagazine(); }
  void OnUpdate() override;

 private:
  std::vector<sf::Ref<Projectile>> _bulletList;
  std::vector<sf::Ref<Projectile>> _magazineList;
  int _bulletIndex = 0;
  int _reloadCount = 0;
  bool _shortReported = false;
};

}  // namespace stickfall
