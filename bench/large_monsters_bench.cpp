// The shipped large monsters under the game's own logic, at 60 frames and 50 physics steps a
// second. Ten of them (four spiders, three huggies, three godzillas: 1605 holders) woken side by
// side, walking (each frame poses their bones, which moves every holder's trigger capsule) or
// standing. Then one spider dies, shot part by part as a level goes: its body collapses and the
// stickmen left on it (about a hundred) are blown off as ragdolls, paying their coins. Reports the
// time of a frame (logic and physics; this thread's CPU time), the death frame on its own, the
// three seconds of tumbling after it, and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/BossManager.h"
#include "game/enemies/LargeMonsterPose.h"
#include "game/enemies/StickmanHolder.h"
#include "game/framework/GameContent.h"
#include "game/merge/MoneyManager.h"

namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr double kFrame = 1.0 / 60;

struct Field {
  sf::Engine engine;
  sf::PhysicsWorld world;
  std::vector<stickfall::BossManager*> monsters;
  int holders = 0;

  explicit Field(bool money = true) {
    stickfall::RegisterGameContent();
    sf::DataFolder::SetOverride(std::filesystem::temp_directory_path() / "stickfall-bench-large");
    engine.time.SetFixedDeltaTime(0.02);
    engine.AddSystem(world);
    if (money) engine.CreateObject("Money")->AddComponent<stickfall::MoneyManager>();
    const char* kinds[] = {"Spider", "Huggy", "Godzilla"};
    for (int i = 0; i < 10; ++i) {
      auto* made = engine.resources.Load<sf::ObjectTemplate>(std::string("Enemies/") + kinds[i % 3]);
      sf::SceneObject* monster = made->Instantiate(nullptr);
      monster->transform().SetPosition({(i % 5) * 10.0f - 20, 0, 30.0f + (i / 5) * 12.0f});
      monsters.push_back(monster->GetComponent<stickfall::BossManager>());
      holders += monsters.back()->startHealth();
    }
    engine.Step(kFrame);  // every holder starts: capsules and hidden ragdolls made
  }
};

// walking 1: no wave holds them, so they walk on, their bones moving every frame; walking 0: the
// bones stand still, as they do while the player shoots (the wave stops pulling the monsters).
void BM_TenLargeMonstersWalking(benchmark::State& state) {
  sf::Log::SetConsoleLevel(sf::LogLevel::Warning);
  Field field;
  if (state.range(0) == 0) {
    for (stickfall::BossManager* monster : field.monsters) {
      monster->GetComponent<stickfall::LargeMonsterPose>()->SetEnabled(false);
    }
  }
  for (int i = 0; i < 60; ++i) field.engine.Step(kFrame);  // warm
  bench::AllocationCounter allocations;
  const uint64_t bulletBefore = sf::PhysicsWorld::BulletAllocations();
  int frames = 0;
  const double start = CpuSeconds();
  for (auto _ : state) {
    field.engine.Step(kFrame);
    ++frames;
  }
  const double seconds = CpuSeconds() - start;
  const uint64_t made = allocations.Count() + sf::PhysicsWorld::BulletAllocations() - bulletBefore;
  state.counters["us_per_frame"] = seconds * 1e6 / frames;
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(made) / frames);
  state.counters["holders"] = field.holders;
}
BENCHMARK(BM_TenLargeMonstersWalking)
    ->ArgName("walking")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// money 1: every kill's coins are credited, and each credit writes the save file, as the game
// does; money 0: no coin counter, to show what the collapse costs on its own.
void BM_ASpiderDiesAmongTen(benchmark::State& state) {
  sf::Log::SetConsoleLevel(sf::LogLevel::Warning);  // the kills write a line each
  Field field(state.range(0) != 0);
  for (int i = 0; i < 60; ++i) field.engine.Step(kFrame);
  stickfall::BossManager* spider = field.monsters.front();
  // As a level goes: its head and left legs shot off over earlier frames, then its body's
  // stickmen down to the last kill before that part goes, which is the death frame's kill.
  std::vector<stickfall::BodyPart*> parts;
  spider->gameObject().GetComponentsInChildren(parts);
  std::vector<stickfall::StickmanHolder*> order;
  for (const char* name : {"Head", "Left Legs", "Body"}) {
    for (stickfall::BodyPart* part : parts) {
      if (part->gameObject().name != name) continue;
      const int left = static_cast<int>(part->stickmanList.size() * 0.3f);
      int kills = static_cast<int>(part->stickmanList.size()) - left;
      for (const sf::Ref<stickfall::StickmanHolder>& holder : part->stickmanList) {
        if (kills-- > 0) order.push_back(holder.Get());
      }
    }
  }
  stickfall::StickmanHolder* last = order.back();
  order.pop_back();
  for (stickfall::StickmanHolder* holder : order) {
    holder->Dead(true, false);
    field.engine.Step(kFrame);
  }
  for (int i = 0; i < 600; ++i) field.engine.Step(kFrame);  // the shot ones are gone
  const int blownOff = spider->currentHealth() - 1;
  bench::AllocationCounter allocations;
  const uint64_t bulletBefore = sf::PhysicsWorld::BulletAllocations();
  double deathFrame = 0;
  double tumbling = 0;
  uint64_t afterDeath = 0;
  int frames = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    if (frames == 0) last->Dead(true, false);  // the third severed part: the collapse
    field.engine.Step(kFrame);
    const double spent = CpuSeconds() - start;
    if (frames == 0) {
      deathFrame = spent;
      afterDeath = allocations.Count() + sf::PhysicsWorld::BulletAllocations() - bulletBefore;
    }
    if (frames > 0 && frames <= 180) tumbling += spent;
    ++frames;
  }
  const uint64_t made = allocations.Count() + sf::PhysicsWorld::BulletAllocations() - bulletBefore;
  state.counters["death_frame_ms"] = deathFrame * 1e3;
  state.counters["tumbling_us_per_frame"] = tumbling * 1e6 / 180;
  state.counters["blown_off"] = blownOff;
  state.counters["death_frame_allocs"] = static_cast<double>(afterDeath);
  state.counters["later_allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(made - afterDeath) / (frames - 1));
  state.counters["dead"] = spider->isDead ? 1 : 0;
}
BENCHMARK(BM_ASpiderDiesAmongTen)
    ->ArgName("money")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(181)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
