// Queries: 1500 capsule colliders in ten clusters whose roots move every step (stickmen on
// walking monsters), 500 sphere overlaps of radius 0.15 and ten rays per step. Trigger contacts:
// 200 listening runners among trigger boxes and holders. Each reports time per step and heap
// allocations per step, Bullet's own allocator included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

void BM_QueriesOver1500MovingCapsules(benchmark::State& state) {
  sf::Engine engine;
  sf::PhysicsWorld world;
  engine.AddSystem(world);
  std::vector<sf::Transform*> roots;
  std::vector<glm::vec3> probes;
  for (int cluster = 0; cluster < 10; ++cluster) {
    sf::SceneObject* root = engine.CreateObject("monster");
    root->transform().SetPosition({cluster * 4.0f, 0, 0});
    roots.push_back(&root->transform());
    bench::HolderCluster(engine, root->transform(), 1, [&probes](int i, sf::SceneObject&) {
      if (i % 3 == 0) probes.push_back(bench::ClusterSpot(i) + glm::vec3(0.05f, 0.1f, 0));
    });
  }
  std::vector<sf::Collider*> buffer;
  sf::RaycastHit hit;
  float t = 0;
  uint64_t found = 0;
  auto step = [&] {
    t += 0.02f;
    for (size_t c = 0; c < roots.size(); ++c) {
      roots[c]->SetPosition({c * 4.0f + std::sin(t + c) * 0.5f, 0, t});
      roots[c]->SetLocalEulerAngles({0, 10 * std::sin(t), 0});
    }
    for (int i = 0; i < 500; ++i) {
      const size_t c = static_cast<size_t>(i) % roots.size();
      const glm::vec3 p = roots[c]->TransformPoint(probes[static_cast<size_t>(i) % probes.size()]);
      found += static_cast<uint64_t>(world.OverlapSphere(p, 0.15f, buffer, sf::LayerMask::Of(1)));
    }
    for (int i = 0; i < 10; ++i) {
      found += world.Raycast({i * 4.0f, 10, t}, {0, -1, 0}, hit, sf::PhysicsWorld::kInfinity,
                             sf::LayerMask::Of(1));
    }
    world.SimulatePhysics(0.02f);
    world.DeliverPhysicsEvents();
  };
  for (int i = 0; i < 20; ++i) step();  // warm: buffers at their largest

  bench::AllocationCounter allocations;
  const uint64_t bulletBefore = sf::PhysicsWorld::BulletAllocations();
  for (auto _ : state) step();
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = benchmark::Counter(
      static_cast<double>(allocations.Count() + sf::PhysicsWorld::BulletAllocations() -
                          bulletBefore) / steps);
  state.counters["hits_per_step"] = benchmark::Counter(static_cast<double>(found) / (steps + 20));
}
BENCHMARK(BM_QueriesOver1500MovingCapsules)->Unit(benchmark::kMicrosecond);

// Hears trigger contacts, as a runner does: its colliders are looked at by the contact pass.
class Listener : public sf::Component {
 public:
  uint64_t* heard = nullptr;
  void OnTriggerEnter(sf::Component&) override { ++*heard; }
};

// The contact pass after each step: 200 runners' capsules that listen, half of them walking
// through trigger boxes (zones) and half beside the trigger capsules of ten monsters' holders
// (150 each), every runner moved every step. Reports time per step and heap allocations per
// step; `enters_per_step` counts the contacts heard.
void BM_TriggerContactsOfWalkingRunners(benchmark::State& state) {
  sf::Engine engine;
  sf::PhysicsWorld world;
  engine.AddSystem(world);
  uint64_t heard = 0;
  for (int zone = 0; zone < 10; ++zone) {
    sf::SceneObject* box = engine.CreateObject("zone");
    box->layer = 2;
    box->transform().SetPosition({zone * 6.0f, 0, 10});
    auto* collider = box->AddComponent<sf::BoxCollider>();
    collider->size = {3, 2, 3};
    collider->isTrigger = true;
  }
  for (int cluster = 0; cluster < 10; ++cluster) {
    sf::SceneObject* root = engine.CreateObject("monster");
    root->transform().SetPosition({cluster * 6.0f, 0, 0});
    bench::HolderCluster(engine, root->transform(), 1);
  }
  std::vector<sf::Transform*> runners;
  for (int i = 0; i < 200; ++i) {
    sf::SceneObject* runner = engine.CreateObject("runner");
    auto* capsule = runner->AddComponent<sf::CapsuleCollider>();
    capsule->radius = 0.2f;
    capsule->height = 1.0f;
    runner->AddComponent<Listener>()->heard = &heard;
    runners.push_back(&runner->transform());
  }
  float t = 0;
  auto step = [&] {
    t += 0.02f;
    for (size_t i = 0; i < runners.size(); ++i) {
      // In and out of the zones (1.5 wide each side), and through the holders.
      const float phase = static_cast<float>(i);
      const float x = static_cast<float>(i % 10) * 6.0f + std::sin(t + phase) * 2.5f;
      const float z = i < 100 ? 10.0f + std::cos(t * 0.7f + phase) : 1.5f * std::sin(t + phase);
      runners[i]->SetPosition({x, 0.5f, z});
    }
    world.SimulatePhysics(0.02f);
    world.DeliverPhysicsEvents();
  };
  for (int i = 0; i < 20; ++i) step();  // warm: buffers at their largest

  bench::AllocationCounter allocations;
  const uint64_t bulletBefore = sf::PhysicsWorld::BulletAllocations();
  const uint64_t heardBefore = heard;
  for (auto _ : state) step();
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = benchmark::Counter(
      static_cast<double>(allocations.Count() + sf::PhysicsWorld::BulletAllocations() -
                          bulletBefore) / steps);
  state.counters["enters_per_step"] =
      benchmark::Counter(static_cast<double>(heard - heardBefore) / steps);
}
BENCHMARK(BM_TriggerContactsOfWalkingRunners)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
