// Four shipped junior bosses (33 holders each) started at once on a ground box, at 60 frames and
// 50 physics steps a second. Two phases, reported apart: filling (their 132 runners set off from
// the sides, run, hop nothing, are caught and glide onto holders; 15 s) and shooting (one stickman
// killed every frame, round the bosses, until all four are dead: parts severed, bosses going down,
// every death releasing a ragdoll that falls and tumbles). Reports CPU time per frame and heap
// allocations per frame of each phase (Bullet's allocator included). Coins are left out: paying
// saves the record, which is the merge board's cost, not the bosses'.
#include <benchmark/benchmark.h>

#include <time.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/framework/GameContent.h"

namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

uint64_t Allocations(const bench::AllocationCounter& counter, uint64_t bulletBefore) {
  return counter.Count() + sf::PhysicsWorld::BulletAllocations() - bulletBefore;
}

void BM_FourJuniorBossesFillAndFall(benchmark::State& state) {
  sf::Log::SetConsoleLevel(sf::LogLevel::Warning);  // the severing lines would flood the output
  sf::Engine engine;
  stickfall::RegisterGameContent();
  engine.time.SetFixedDeltaTime(0.02);
  sf::PhysicsWorld world;
  engine.AddSystem(world);
  auto* ground = engine.CreateObject("ground")->AddComponent<sf::BoxCollider>();
  ground->size = {200, 1, 200};
  ground->transform().SetPosition({0, -0.5f, 0});
  stickfall::StickmanRagdoll::groundUnder = nullptr;

  auto* made = engine.resources.Load<sf::ObjectTemplate>("Enemies/Junior Boss");
  std::vector<stickfall::JuniorBoss*> bosses;
  for (int i = 0; i < 4; ++i) {
    sf::SceneObject* copy = made->Instantiate();
    auto* boss = copy->GetComponent<stickfall::JuniorBoss>();
    boss->startPos = {i * 4.0f - 6, 0, 20};
    copy->SetActive(false);
    bosses.push_back(boss);
  }
  engine.Step(0.0);

  constexpr double kFrame = 1.0 / 60.0;
  constexpr int kFillFrames = 900;
  double fillSeconds = 0, shootSeconds = 0;
  uint64_t fillAllocs = 0, shootAllocs = 0, firstFrameAllocs = 0;
  int shootFrames = 0, filled = 0, shot = 0;
  for (auto _ : state) {
    const uint64_t bulletBefore = sf::PhysicsWorld::BulletAllocations();
    bench::AllocationCounter allocations;
    double start = CpuSeconds();
    for (stickfall::JuniorBoss* boss : bosses) boss->StartBoss(false);
    engine.Step(kFrame);
    firstFrameAllocs = Allocations(allocations, bulletBefore);
    for (int frame = 1; frame < kFillFrames; ++frame) engine.Step(kFrame);
    fillSeconds = CpuSeconds() - start;
    fillAllocs = Allocations(allocations, bulletBefore) - firstFrameAllocs;
    for (stickfall::JuniorBoss* boss : bosses) filled += static_cast<int>(boss->activeStickmanList.size());

    const uint64_t shootFrom = Allocations(allocations, bulletBefore);
    start = CpuSeconds();
    size_t next = 0;
    for (;;) {
      stickfall::JuniorStickmanHolder* target = nullptr;
      for (size_t tried = 0; tried < bosses.size() && target == nullptr; ++tried) {
        stickfall::JuniorBoss* boss = bosses[(next + tried) % bosses.size()];
        if (boss->isDead()) continue;
        for (const auto& holder : boss->activeStickmanList) {
          if (!holder->isDead()) {
            target = holder.Get();
            break;
          }
        }
      }
      if (target == nullptr) break;
      ++next;
      target->Dead(true, false);
      ++shot;
      engine.Step(kFrame);
      ++shootFrames;
    }
    // Three more seconds of the field tumbling.
    for (int frame = 0; frame < 180; ++frame, ++shootFrames) engine.Step(kFrame);
    shootSeconds = CpuSeconds() - start;
    shootAllocs = Allocations(allocations, bulletBefore) - shootFrom;
  }
  state.counters["holders_filled"] = filled;
  state.counters["stickmen_shot"] = shot;
  state.counters["fill_us_per_frame"] = fillSeconds * 1e6 / kFillFrames;
  state.counters["fill_first_frame_allocs"] = static_cast<double>(firstFrameAllocs);
  state.counters["fill_allocs_per_frame"] = static_cast<double>(fillAllocs) / (kFillFrames - 1);
  state.counters["shoot_us_per_frame"] = shootSeconds * 1e6 / shootFrames;
  state.counters["shoot_allocs_per_frame"] = static_cast<double>(shootAllocs) / shootFrames;
}
BENCHMARK(BM_FourJuniorBossesFillAndFall)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
