// The shoot phase under its heaviest load, with the game's own logic at 60 frames and 50 physics
// steps a second: the ten shipped large monsters (four spiders, three huggies, three godzillas;
// 1605 stickman holders, each a trigger capsule on the monster's bones), 500 projectiles in flight
// through the field (the shipped projectile: each checks its trigger sphere every physics step),
// and then 100 stickmen, ten on each monster, killed in one frame: their coins paid, their
// ragdolls released to fall and tumble on the ground. walking 0: the monsters stand, as they do
// while the player shoots; walking 1: their bones are posed every frame, so every holder moves.
//
// Reports, over the three seconds after the deaths (the ragdolls tumbling), the CPU time of a frame
// (logic and physics) and of the simulation within it (PhysicsWorld::SimulatePhysics); the death
// frame on its own (the kills in its update, their ragdolls released, and the record written once
// at its end, that write also timed apart) and the frame after it (the ragdolls' first step, which
// makes their joints), each with its time and heap allocations; allocations per frame after those
// (Bullet's allocator included; the same for an earlier wave, the first of its size, reported
// apart), and what the projectiles struck meanwhile. And what the physics still simulates as the
// fall starts and after each second: the dynamic bodies (the ragdolls' bones), those of them
// asleep, and the ragdolls the game has frozen where they came to rest (their bones kinematic
// again, so no longer counted as dynamic; none waits for Bullet's sleep). By the third second every
// ragdoll is frozen: the last of the three seconds simulates next to nothing of them. Run under
// `valgrind --tool=callgrind --instr-atstart=no` it counts those three seconds only, which splits
// a frame between the game's logic, the queries (PhysicsWorld::OverlapSphere and Raycast) and the
// simulation exactly.
#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchScene.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/BossManager.h"
#include "game/enemies/LargeMonsterPose.h"
#include "game/enemies/StickmanHolder.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/framework/GameContent.h"
#include "game/framework/SA.h"
#include "game/merge/MoneyManager.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The engine's physics world, timing its simulation.
class TimedWorld : public sf::PhysicsWorld {
 public:
  double simulated = 0;  // CPU seconds in SimulatePhysics since the last reset
  void SimulatePhysics(float step) override {
    const double start = bench::CpuSeconds();
    sf::PhysicsWorld::SimulatePhysics(step);
    simulated += bench::CpuSeconds() - start;
  }
};

// Kills its victims in the next frame's update, as a shot or a monster's fall does in the game:
// inside a frame, so the record they mark is written once at the frame's end. Times the kills
// (their coins, their ragdolls released) and counts what they allocate.
class Volley : public sf::Component {
 public:
  std::vector<stickfall::StickmanHolder*> victims;
  double seconds = 0;
  uint64_t allocations = 0;
  void OnUpdate() override {
    if (victims.empty()) return;
    const double start = bench::CpuSeconds();
    const bench::HeapCounter heap;
    for (stickfall::StickmanHolder* victim : victims) victim->Dead(true, false);
    allocations = heap.Count();
    seconds = bench::CpuSeconds() - start;
    victims.clear();
  }
};

struct Field {
  sf::Engine engine;
  TimedWorld world;
  std::vector<stickfall::BossManager*> monsters;
  std::unique_ptr<bench::ProjectileSupply> supply;
  Volley* volley = nullptr;
  int holders = 0;

  Field() {
    stickfall::RegisterGameContent();
    engine.time.SetFixedDeltaTime(0.02);
    engine.AddSystem(world);
    bench::Ground(engine);
    // Ragdolls lie where they fall: the bench has no scrolling ground to ride.
    stickfall::StickmanRagdoll::groundUnder = nullptr;
    // The framework's object, as in the game: each kill marks the record, and it is written once
    // at the frame's end (without it every kill would write the file at once).
    engine.CreateObject("Framework")->AddComponent<stickfall::SA>();
    engine.CreateObject("Money")->AddComponent<stickfall::MoneyManager>();
    volley = engine.CreateObject("Volley")->AddComponent<Volley>();
    const char* kinds[] = {"Spider", "Huggy", "Godzilla"};
    for (int i = 0; i < 10; ++i) {
      auto* made =
          engine.resources.Load<sf::ObjectTemplate>(std::string("Enemies/") + kinds[i % 3]);
      sf::SceneObject* monster = made->Instantiate(nullptr);
      monster->transform().SetPosition({(i % 5) * 10.0f - 20, 0, 30.0f + (i / 5) * 12.0f});
      monsters.push_back(monster->GetComponent<stickfall::BossManager>());
    }
    auto* projectile = engine.resources.Load<sf::ObjectTemplate>("Shooting/Projectile");
    // From the avatar's side of the field, down the gaps between the monsters' columns (both rows
    // leave them open) and beside the field, at every height the stickmen stand at: they pass
    // close by the holders, and a few strike one.
    supply = std::make_unique<bench::ProjectileSupply>(
        engine, *projectile, [](int shot, glm::vec3& start, glm::vec3& target) {
          constexpr float kLanes[] = {-27.0f, -15.05f, -4.7f, 4.05f, 14.95f, 27.0f};
          const float x = kLanes[shot % 6];
          const float y = 0.5f + static_cast<float>(shot / 6 % 16) * 0.5f;
          start = {x, y, 0};
          target = {x, y, 60};
        });
    engine.Step(kFrame);  // every holder starts: capsules and hidden ragdolls made
    for (stickfall::BossManager* monster : monsters) holders += monster->startHealth();
  }

  // Fires what came back, up to a fifth of the supply a frame, so launches spread out.
  void Frame() {
    supply->Refill(100);
    engine.Step(kFrame);
  }
};

void BM_ShootPhaseUnderLoad(benchmark::State& state) {
  sf::Log::SetConsoleLevel(sf::LogLevel::Warning);  // every kill writes a line
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("stickfall-bench-stress-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  sf::DataFolder::SetOverride(folder);
  {
    Field field;
    if (state.range(0) == 0) {
      for (stickfall::BossManager* monster : field.monsters) {
        monster->GetComponent<stickfall::LargeMonsterPose>()->SetEnabled(false);
      }
    }
    auto standing = [&] {
      int count = 0;
      for (stickfall::BossManager* monster : field.monsters) {
        count += static_cast<int>(monster->activeStickmanList.size());
      }
      return count;
    };
    // Ten stickmen of each monster, spread over its list, so no monster loses a part.
    auto pickVictims = [&] {
      std::vector<stickfall::StickmanHolder*> victims;
      for (stickfall::BossManager* monster : field.monsters) {
        const auto& list = monster->activeStickmanList;
        for (size_t k = 0; k < 10 && k * 7 < list.size(); ++k) {
          victims.push_back(list[k * 7].Get());
        }
      }
      return victims;
    };
    // Two seconds for the supply to be all in the air. Then a first wave of a hundred deaths:
    // Bullet's pair, manifold and island arrays grow to a field of this size the first time one
    // falls (the allocations of its three seconds are reported apart); ten seconds on, its ragdolls
    // are gone, and the measured wave finds every buffer at its largest.
    for (int i = 0; i < 120; ++i) field.Frame();
    uint64_t firstWaveAllocs = 0;
    {
      field.volley->victims = pickVictims();
      field.Frame();
      bench::HeapCounter heap;
      for (int i = 0; i < 180; ++i) field.Frame();
      firstWaveAllocs = heap.Count();
    }
    for (int i = 0; i < 420; ++i) field.Frame();
    const int inFlight = field.supply->InFlight();
    const int standingBefore = standing();
    const std::vector<stickfall::StickmanHolder*> victims = pickVictims();

    // What the physics still simulates: the bodies of the field that are dynamic (the released
    // ragdolls' bones; a monster's are kinematic), those of them Bullet has put to sleep, and the
    // released ragdolls the game has frozen (come to rest, a ragdoll's bones turn kinematic and
    // its colliders off, long before Bullet's two seconds of stillness would put them to sleep).
    struct Bodies {
      int dynamic = 0, asleep = 0, frozenRagdolls = 0;
    };
    auto countBodies = [&] {
      Bodies count;
      for (const auto& object : field.engine.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (const auto* ragdoll = object->GetComponent<stickfall::StickmanRagdoll>()) {
          const sf::Rigidbody* hips = ragdoll->hips.Get();
          count.frozenRagdolls += hips != nullptr && hips->isKinematic;
        }
        const auto* body = object->GetComponent<sf::Rigidbody>();
        if (body == nullptr || body->isKinematic) continue;
        ++count.dynamic;
        count.asleep += body->IsSleeping();
      }
      return count;
    };
    Bodies atSecond[4];  // as the ragdolls start to fall, and after one, two and three seconds

    bench::HeapCounter heap;
    double deathFrame = 0, tumbling = 0, simulation = 0, release = 0, deathSimulation = 0;
    uint64_t afterDeath = 0, releaseAllocs = 0, fallStartAllocs = 0;
    double fallStart = 0;
    int frames = 0;
    for (auto _ : state) {
      field.world.simulated = 0;
      const double start = bench::CpuSeconds();
      if (frames == 0) {
        field.volley->victims = victims;
      } else if (frames == 1) {
        CALLGRIND_START_INSTRUMENTATION;
      }
      field.Frame();
      const double spent = bench::CpuSeconds() - start;
      if (frames == 1) {
        fallStart = spent;
        fallStartAllocs = heap.Count() - afterDeath;
      }
      if (frames == 0) {
        deathFrame = spent;
        deathSimulation = field.world.simulated;
        release = field.volley->seconds;
        releaseAllocs = field.volley->allocations;
        afterDeath = heap.Count();
      } else {
        tumbling += spent;
        simulation += field.world.simulated;
      }
      // Counted between frames, outside their times and the counted instructions.
      if (frames == 1 || (frames > 0 && frames % 60 == 0)) {
        CALLGRIND_STOP_INSTRUMENTATION;
        atSecond[frames / 60] = countBodies();
        CALLGRIND_START_INSTRUMENTATION;
      }
      ++frames;
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    const uint64_t made = heap.Count();
    // The one write of the record the death frame makes at its end, timed apart (outside a frame
    // a save writes at once); the death frame's time includes it.
    const double writeStart = bench::CpuSeconds();
    stickfall::SA::Save();
    const double saveWrite = bench::CpuSeconds() - writeStart;
    const int tumblingFrames = frames - 1;
    state.counters["holders"] = field.holders;
    state.counters["in_flight"] = inFlight;
    state.counters["killed_at_once"] = static_cast<double>(victims.size());
    state.counters["struck_by_projectiles"] =
        standingBefore - standing() - static_cast<double>(victims.size());
    state.counters["death_frame_ms"] = deathFrame * 1e3;
    state.counters["death_frame_allocs"] = static_cast<double>(afterDeath);
    state.counters["death_frame_release_ms"] = release * 1e3;
    state.counters["death_frame_release_allocs"] = static_cast<double>(releaseAllocs);
    state.counters["death_frame_simulation_ms"] = deathSimulation * 1e3;
    state.counters["save_write_ms"] = saveWrite * 1e3;
    state.counters["tumbling_ms_per_frame"] = tumbling * 1e3 / tumblingFrames;
    state.counters["simulation_ms_per_frame"] = simulation * 1e3 / tumblingFrames;
    // The frame after the deaths makes the released ragdolls' first physics step (the frame's
    // steps come before its updates, where the kills happened): their joints are made there.
    state.counters["fall_start_frame_ms"] = fallStart * 1e3;
    state.counters["fall_start_frame_allocs"] = static_cast<double>(fallStartAllocs);
    state.counters["later_allocs_per_frame"] =
        static_cast<double>(made - afterDeath - fallStartAllocs) / (tumblingFrames - 1);
    state.counters["first_wave_later_allocs_per_frame"] =
        static_cast<double>(firstWaveAllocs) / 180;
    const char* at[] = {"at_fall", "after_1s", "after_2s", "at_end"};
    for (int i = 0; i < 4; ++i) {
      state.counters[std::string("dynamic_bodies_") + at[i]] = atSecond[i].dynamic;
      state.counters[std::string("asleep_") + at[i]] = atSecond[i].asleep;
      state.counters[std::string("frozen_ragdolls_") + at[i]] = atSecond[i].frozenRagdolls;
    }
  }
  sf::DataFolder::SetOverride({});
  std::filesystem::remove_all(folder);
}
// The death frame and the 180 frames (three seconds) after it.
BENCHMARK(BM_ShootPhaseUnderLoad)
    ->ArgName("walking")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(181)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
