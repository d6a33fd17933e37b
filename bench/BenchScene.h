#pragma once

// Set-up shared by the benchmarks that put the shoot phase under load: this thread's CPU time,
// heap allocations with Bullet's own counted, a ground for ragdolls to land on, a monster's
// cluster of holder capsules, and a storage of projectiles kept in flight.

#include <time.h>

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/shooting/AmmoStorage.h"
#include "game/shooting/Projectile.h"

namespace bench {

// This thread's CPU time: on a machine shared with other builds, wall time also counts the time
// the benchmark waited for a core.
inline double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Heap allocations since it was made, Bullet's allocator (which bypasses operator new) included.
class HeapCounter {
 public:
  HeapCounter() : _bulletBefore(sf::PhysicsWorld::BulletAllocations()) {}
  uint64_t Count() const {
    return _counter.Count() + sf::PhysicsWorld::BulletAllocations() - _bulletBefore;
  }

 private:
  AllocationCounter _counter;
  uint64_t _bulletBefore;
};

// A wide box whose top is at y = 0, on the "Ground" layer (projectiles' triggers also look at
// "Default", and would strike it).
inline sf::BoxCollider* Ground(sf::Engine& engine, float size = 200) {
  sf::SceneObject* object = engine.CreateObject("ground");
  object->layer = sf::Layers::NameToLayer("Ground");
  auto* box = object->AddComponent<sf::BoxCollider>();
  box->size = {size, 1, size};
  object->transform().SetPosition({0, -0.5f, 0});
  return box;
}

// Where holder `i` of a monster's cluster stands on its root: five by five across, 0.3 apart and
// centred, in six rows 0.7 apart up from the root.
inline glm::vec3 ClusterSpot(int i) {
  return {(i % 5) * 0.3f - 0.6f, (i / 25) * 0.7f, ((i / 5) % 5) * 0.3f - 0.6f};
}

// A monster's 150 holders under `root`, each on `layer` with a trigger capsule as a stickman's
// (radius 0.1, height 0.6) at ClusterSpot(i); `dress(i, holder)` then adds what a bench wants
// on holder i.
inline void HolderCluster(sf::Engine& engine, sf::Transform& root, int layer,
                          const std::function<void(int i, sf::SceneObject& holder)>& dress = {}) {
  for (int i = 0; i < 150; ++i) {
    sf::SceneObject* holder = engine.CreateObject("holder", &root);
    holder->layer = layer;
    holder->transform().SetLocalPosition(ClusterSpot(i));
    auto* capsule = holder->AddComponent<sf::CapsuleCollider>();
    capsule->radius = 0.1f;
    capsule->height = 0.6f;
    capsule->isTrigger = true;
    if (dress) dress(i, *holder);
  }
}

// A projectile template read from JSON text (a bench's own, or a shipped one's fields).
inline std::unique_ptr<sf::ObjectTemplate> TemplateFrom(const char* json, const char* label) {
  std::vector<std::string> errors;
  sf::ContentReader reader(label, errors);
  return sf::ObjectTemplate::Read(sf::Json::parse(json), reader);
}

// A gun's storage of projectiles (its 500) made from `prefab`, which must outlive it. Refill()
// fires every projectile that came back, each from the point `aim(shot)` gives for its running
// number (start, then target), so that `inFlight` stay in the air.
class ProjectileSupply {
 public:
  using Aim = std::function<void(int shot, glm::vec3& start, glm::vec3& target)>;
  ProjectileSupply(sf::Engine& engine, sf::ObjectTemplate& prefab, Aim aim)
      : _engine(engine), _aim(std::move(aim)) {
    sf::SceneObject* gun = engine.CreateObject("gun");
    gun->SetActive(false);
    _storage = gun->AddComponent<stickfall::AmmoStorage>();
    _storage->prefab = &prefab;
    _storage->_reloadBulletCount = 10;
    gun->SetActive(true);
  }
  // Fires at most `most` of the projectiles that came back; returns how many it fired.
  int Refill(int most = 1 << 30) {
    _storage->CheckTheMagazine();
    int fired = 0;
    while (fired < most) {
      stickfall::Projectile* projectile = _storage->GetBullet();
      if (projectile == nullptr) break;
      glm::vec3 start, target;
      _aim(_shots++, start, target);
      projectile->Launch(start, target, false);
      ++fired;
    }
    return fired;
  }
  int InFlight() const {
    int flying = 0;
    for (const auto& object : _engine.objects()) {
      const auto* p = object->GetComponent<stickfall::Projectile>();
      flying += p != nullptr && p->inFlight() ? 1 : 0;
    }
    return flying;
  }
  int shots() const { return _shots; }

 private:
  sf::Engine& _engine;
  Aim _aim;
  stickfall::AmmoStorage* _storage = nullptr;
  int _shots = 0;
};

}  // namespace bench
