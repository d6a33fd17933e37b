// The shoot phase's projectiles under load: ten walking monsters carrying 1500 holder capsules
// (trigger volumes, half on "Enemy", half on "juniorMonster") and 500 projectiles of one storage
// in flight through them, each checking its trigger sphere every physics step. Reports the cost of
// a physics step (projectiles, triggers and hits included) and heap allocations per steady step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/BossManager.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanHolder.h"
#include "game/framework/GameContent.h"
#include "game/shooting/AmmoStorage.h"
#include "game/shooting/Projectile.h"

namespace {

std::unique_ptr<sf::ObjectTemplate> ProjectileTemplate() {
  return bench::TemplateFrom(R"({"kind": "template", "root": {
    "name": "Projectile", "layer": "Projectile",
    "components": [
      {"type": "Trigger", "fields": {"radius": 0.03, "targetLayer": ["Enemy", "juniorMonster"]}},
      {"type": "Projectile", "fields": {"_speed": 6, "bulletParent": "Bullet", "rocket": "Rocket"}}],
    "children": [{"name": "Bullet"}, {"name": "Rocket", "active": false}]}})",
                             "bench projectile");
}

// What a struck holder falls as: a ragdoll of no bones, so the bench times the projectiles and
// not falling bodies.
std::unique_ptr<sf::ObjectTemplate> BonelessRagdoll() {
  return bench::TemplateFrom(R"({"kind": "template", "root": {
    "name": "Ragdoll", "components": [{"type": "StickmanRagdoll"}]}})",
                             "bench ragdoll");
}

// A monster that loses no part: nothing here is severed.
class StandInMonster : public stickfall::BossManager {
 public:
  void SeverBodyPart(stickfall::BodyPart::PartType) override {}

 protected:
  void SetDeathThreshold() override {}
};

void BM_500ProjectilesThrough1500HolderCapsules(benchmark::State& state) {
  stickfall::RegisterGameContent();
  sf::Engine engine;
  sf::PhysicsWorld world;
  engine.AddSystem(world);
  // The holders' monster, as far as a holder asks: where its ragdoll comes from. It stands apart
  // and lists none of them, so no kill here counts towards a monster's fall.
  auto ragdoll = BonelessRagdoll();
  auto* monsterOfAll =
      engine.CreateObject("monster of all")->AddComponent<StandInMonster>();
  monsterOfAll->prefRagdollStickman = ragdoll.get();
  const int enemy = sf::Layers::NameToLayer("Enemy");
  const int junior = sf::Layers::NameToLayer("juniorMonster");
  std::vector<sf::Transform*> roots;
  for (int monster = 0; monster < 10; ++monster) {
    sf::SceneObject* root = engine.CreateObject("monster");
    root->transform().SetPosition({monster * 4.0f, 0, 10});
    roots.push_back(&root->transform());
    const bool senior = monster % 2 == 0;
    bench::HolderCluster(engine, root->transform(), senior ? enemy : junior,
                         [&](int, sf::SceneObject& holder) {
                           if (senior) {
                             holder.AddComponent<stickfall::StickmanHolder>()->bossManager =
                                 monsterOfAll;
                           } else {
                             holder.AddComponent<stickfall::JuniorStickmanHolder>();
                           }
                         });
  }
  auto prefab = ProjectileTemplate();
  // Keeps 500 in flight: every projectile that came back is fired again, down a lane between
  // the holders' columns of a monster (a few graze a capsule and strike it).
  bench::ProjectileSupply supply(
      engine, *prefab, [&roots](int lane, glm::vec3& start, glm::vec3& target) {
        const sf::Transform& root = *roots[static_cast<size_t>(lane) % roots.size()];
        start = root.position() +
                glm::vec3((lane % 4) * 0.3f - 0.45f, (lane / 4 % 8) * 0.5f, -6 - lane % 5);
        target = start + glm::vec3(0, 0, 10);
      });
  engine.Step(1.0 / 60);  // the storage's first frame loads its magazine
  float t = 0;
  auto step = [&] {
    t += 0.02f;
    for (size_t c = 0; c < roots.size(); ++c) {
      roots[c]->SetPosition({c * 4.0f + std::sin(t + c) * 0.2f, 0, 10});
    }
    supply.Refill();
    engine.Step(0.02);  // one physics step: projectiles move, triggers check, hits land
  };
  engine.time.SetFixedDeltaTime(0.02);
  for (int i = 0; i < 200; ++i) step();  // warm: buffers and routine frames at their largest

  const int flying = supply.InFlight();
  int alive = 0;
  for (const auto& object : engine.objects()) {
    const auto* h = object->GetComponent<stickfall::StickmanHolder>();
    const auto* j = object->GetComponent<stickfall::JuniorStickmanHolder>();
    alive += (h != nullptr && !h->isDead()) || (j != nullptr && !j->isDead()) ? 1 : 0;
  }

  bench::HeapCounter heap;
  for (auto _ : state) step();
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(heap.Count()) / steps);
  state.counters["in_flight"] = flying;
  state.counters["holders_standing"] = alive;
}
BENCHMARK(BM_500ProjectilesThrough1500HolderCapsules)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
