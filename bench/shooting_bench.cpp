// The shoot phase's projectiles under load: ten walking monsters carrying 1500 holder capsules
// (trigger volumes, half on "Enemy", half on "juniorMonster") and 500 projectiles of one storage
// in flight through them, each checking its trigger sphere every physics step. Reports the cost of
// a physics step (projectiles, triggers and hits included) and heap allocations per steady step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanHolder.h"
#include "game/framework/GameContent.h"
#include "game/shooting/AmmoStorage.h"
#include "game/shooting/Projectile.h"

namespace {

std::unique_ptr<sf::ObjectTemplate> ProjectileTemplate() {
  const sf::Json json = sf::Json::parse(R"({"kind": "template", "root": {
    "name": "Projectile", "layer": "Projectile",
    "components": [
      {"type": "Trigger", "fields": {"radius": 0.03, "targetLayer": ["Enemy", "juniorMonster"]}},
      {"type": "Projectile", "fields": {"_speed": 6, "bulletParent": "Bullet", "rocket": "Rocket"}}],
    "children": [{"name": "Bullet"}, {"name": "Rocket", "active": false}]}})");
  std::vector<std::string> errors;
  sf::ContentReader reader("bench projectile", errors);
  return sf::ObjectTemplate::Read(json, reader);
}

void BM_500ProjectilesThrough1500HolderCapsules(benchmark::State& state) {
  stickfall::RegisterGameContent();
  sf::Engine engine;
  sf::PhysicsWorld world;
  engine.AddSystem(world);
  const int enemy = sf::Layers::NameToLayer("Enemy");
  const int junior = sf::Layers::NameToLayer("juniorMonster");
  std::vector<sf::Transform*> roots;
  for (int monster = 0; monster < 10; ++monster) {
    sf::SceneObject* root = engine.CreateObject("monster");
    root->transform().SetPosition({monster * 4.0f, 0, 10});
    roots.push_back(&root->transform());
    for (int i = 0; i < 150; ++i) {
      sf::SceneObject* holder = engine.CreateObject("holder", &root->transform());
      holder->layer = monster % 2 == 0 ? enemy : junior;
      holder->transform().SetLocalPosition(
          {(i % 5) * 0.3f - 0.6f, (i / 25) * 0.7f, ((i / 5) % 5) * 0.3f - 0.6f});
      auto* capsule = holder->AddComponent<sf::CapsuleCollider>();
      capsule->radius = 0.1f;
      capsule->height = 0.6f;
      capsule->isTrigger = true;
      if (monster % 2 == 0) {
        holder->AddComponent<stickfall::StickmanHolder>();
      } else {
        holder->AddComponent<stickfall::JuniorStickmanHolder>();
      }
    }
  }
  auto prefab = ProjectileTemplate();
  sf::SceneObject* gun = engine.CreateObject("gun");
  gun->SetActive(false);
  auto* storage = gun->AddComponent<stickfall::AmmoStorage>();
  storage->prefab = prefab.get();
  storage->_reloadBulletCount = 10;
  gun->SetActive(true);

  // Keeps 500 in flight: every projectile that came back is fired again, down a lane between
  // the holders' columns of a monster (a few graze a capsule and strike it).
  int next = 0;
  auto refill = [&] {
    storage->CheckTheMagazine();
    while (stickfall::Projectile* p = storage->GetBullet()) {
      const int lane = next++;
      const sf::Transform& root = *roots[static_cast<size_t>(lane) % roots.size()];
      const glm::vec3 start = root.position() +
                              glm::vec3((lane % 4) * 0.3f - 0.45f, (lane / 4 % 8) * 0.5f, -6 - lane % 5);
      p->Launch(start, start + glm::vec3(0, 0, 10), false);
    }
  };
  engine.Step(1.0 / 60);  // the storage's first frame loads its magazine
  float t = 0;
  auto step = [&] {
    t += 0.02f;
    for (size_t c = 0; c < roots.size(); ++c) {
      roots[c]->SetPosition({c * 4.0f + std::sin(t + c) * 0.2f, 0, 10});
    }
    refill();
    engine.Step(0.02);  // one physics step: projectiles move, triggers check, hits land
  };
  engine.time.SetFixedDeltaTime(0.02);
  for (int i = 0; i < 200; ++i) step();  // warm: buffers and routine frames at their largest

  int flying = 0;
  for (const auto& object : engine.objects()) {
    const auto* p = object->GetComponent<stickfall::Projectile>();
    flying += p != nullptr && p->inFlight() ? 1 : 0;
  }
  int alive = 0;
  for (const auto& object : engine.objects()) {
    const auto* h = object->GetComponent<stickfall::StickmanHolder>();
    const auto* j = object->GetComponent<stickfall::JuniorStickmanHolder>();
    alive += (h != nullptr && !h->isDead()) || (j != nullptr && !j->isDead()) ? 1 : 0;
  }

  bench::AllocationCounter allocations;
  const uint64_t bulletBefore = sf::PhysicsWorld::BulletAllocations();
  for (auto _ : state) step();
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = benchmark::Counter(
      static_cast<double>(allocations.Count() + sf::PhysicsWorld::BulletAllocations() -
                          bulletBefore) / steps);
  state.counters["in_flight"] = flying;
  state.counters["holders_standing"] = alive;
}
BENCHMARK(BM_500ProjectilesThrough1500HolderCapsules)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
