// One process's memory over a long autopilot run: the autopilot plays the first 31 (or 200) levels
// of the shipped game from a new record (seed 1, headless at 60 frames a second, as `stickfall
// autoplay` runs it), and at each level's start, when play begins, the benchmark reads the live
// objects (the object table's count) and the heap in use (malloc's own figure). After level 30 the
// game plays levels 3 to 30 again, so levels 3, 31, 59, 87... are the same level: their figures side
// by side show what each round left behind. Level 30's beside level 1's show what the largest wave
// holds while it is in play. Resident memory and the heap malloc keeps free at level 31 show the
// high-water mark the largest wave leaves.
//
// The wave's runners and ragdolls come from the pool the game fills when it loads (WavePool): the
// pool's copies and how many it had to make after that fill (0 when it was sized right) are
// reported, with the heap allocations and the wall time of the frame each level's play began in
// (the frame its wave is built in), and the wall time from the start to the first frame of the
// game scene (the load, the pool's fill included).
//
// `bench_memory --benchmark_filter=/31` plays 31 levels (about a minute on a quiet machine);
// `/200` plays 200 (several minutes), and prints every level's reading to stderr with
// `STICKFALL_MEMORY_TABLE=1`.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/LevelOutcome.h"
#include "bench/AllocationCounter.h"
#include "bench/AutopilotGame.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/framework/GameSession.h"
#include "game/enemies/WavePool.h"
#include "game/framework/SA.h"

namespace {

// Levels 3 to 30 make one round; the same level comes back every kRound levels after level 2.
constexpr int kRound = 28;

struct Reading {
  double objects = 0;
  double heapMb = 0;  // in use, without the blocks malloc maps apart (mostly Bullet's pools)
  double freeMb = 0;  // kept by malloc, free
  double rssMb = 0;   // resident
  int colliders = 0;  // in the physics world
  int units = 0;      // broad-phase entries in the physics world
  double startAllocations = 0;  // heap allocations of the frame play began in
  double startMs = 0;           // that frame's wall time
};

Reading Read(const sf::PhysicsWorld* world) {
  Reading reading;
  if (world != nullptr) {
    reading.colliders = world->colliderCount();
    reading.units = world->unitCount();
  }
  reading.objects = static_cast<double>(sf::ObjectTable::LiveCount());
  reading.rssMb = stickfall::ResidentMegabytes();
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  reading.heapMb = static_cast<double>(info.uordblks) / (1024.0 * 1024.0);
  reading.freeMb = static_cast<double>(info.fordblks) / (1024.0 * 1024.0);
#endif
  return reading;
}

// Hands the frame to the autopilot and reads the memory on the first frame of each level's play.
class WatchingAutopilot : public sf::InputSource {
 public:
  WatchingAutopilot(stickfall::Autopilot& pilot, int levels)
      : atStart(static_cast<size_t>(levels) + 1), _pilot(pilot), _read(atStart.size(), false) {}
  void Emit(uint64_t frame, sf::Input& input) override {
    // Read first: what the frame that just ended made and took.
    const uint64_t allocations = bench::AllocationsSoFar();
    const Clock::time_point now = Clock::now();
    const bool inPlay = stickfall::SA::IsGame();
    if (inPlay && !_wasInPlay) {
      const int level = stickfall::SA::SaveData.level + 1;
      if (level >= 1 && static_cast<size_t>(level) < atStart.size() && !_read[level]) {
        atStart[level] = Read(sf::Engine::Get().FindSystem<sf::PhysicsWorld>());
        atStart[level].startAllocations = static_cast<double>(allocations - _lastAllocations);
        atStart[level].startMs = std::chrono::duration<double, std::milli>(now - _lastFrame).count();
        _read[level] = true;
      }
    }
    if (bootMs < 0 && sf::Engine::Get().scenes.activeScene().buildIndex() == 1) {
      bootMs = std::chrono::duration<double, std::milli>(now - _made).count();
    }
    _wasInPlay = inPlay;
    _pilot.Emit(frame, input);
    _lastAllocations = bench::AllocationsSoFar();
    _lastFrame = Clock::now();
  }

  std::vector<Reading> atStart;
  double bootMs = -1;  // from the source's making to the first frame of the game scene

 private:
  stickfall::Autopilot& _pilot;
  using Clock = std::chrono::steady_clock;
  std::vector<bool> _read;
  bool _wasInPlay = false;
  uint64_t _lastAllocations = 0;
  Clock::time_point _lastFrame = Clock::now();
  Clock::time_point _made = Clock::now();
};

void BM_MemoryOverLevels(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  sf::Log::SetConsoleLevel(sf::LogLevel::Warning);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stickfall-memory-bench-" + std::to_string(getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    sf::DataFolder::SetOverride(folder);
    bench::AutopilotGame game(levels);
    sf::Engine& engine = game.engine;
    stickfall::GameSession& session = game.session;
    stickfall::Autopilot& pilot = game.pilot;
    WatchingAutopilot watching(pilot, levels);
    session.input.AddSource(watching);
    session.Start();  // the boot scene's start-up fills the pool in its first frames
    // At most three game minutes a level: every shipped level ends well within that.
    const uint64_t frames = 60ull * 60 * 3 * static_cast<uint64_t>(levels);
    for (uint64_t frame = 0; !engine.quitRequested && frame < frames; ++frame) {
      engine.Step(1.0 / 60);
    }
    session.input.RemoveSource(watching);
    state.counters["levels_played"] = pilot.finished() ? levels : 0;
    // Levels 1, 10, 20 and 30 for the waves, and the first and last rounds' level 3 for what the
    // rounds left behind.
    const int lastRound = 3 + (levels - 3) / kRound * kRound;
    for (const int level : {1, 3, 10, 20, 30, 31, 60, lastRound, levels}) {
      if (level > levels) continue;
      const Reading& r = watching.atStart[static_cast<size_t>(level)];
      const std::string at = "_l" + std::to_string(level);
      state.counters["objects" + at] = r.objects;
      state.counters["heap_mb" + at] = r.heapMb;
      state.counters["rss_mb" + at] = r.rssMb;
      state.counters["start_allocs" + at] = r.startAllocations;
      state.counters["start_ms" + at] = r.startMs;
    }
    state.counters["boot_ms"] = watching.bootMs;
    if (const stickfall::WavePool* pool = stickfall::WavePool::instance.Get()) {
      double copies = 0;
      for (const char* path : {"Enemies/Runner", "Enemies/Stickman Ragdoll"}) {
        copies += static_cast<double>(pool->size(engine.resources.Load<sf::ObjectTemplate>(path)));
      }
      state.counters["pool_copies"] = copies;
      state.counters["pool_grown"] = static_cast<double>(pool->grown());
    }
    state.counters["free_heap_mb_l31"] = watching.atStart[31].freeMb;
    // What the hidden ragdoll each stickman's holder makes when its wave is built costs, of the
    // 69 objects and 22 KB a stickman adds: a hundred made as a holder makes them, read apart.
    if (auto* ragdoll = engine.resources.Load<sf::ObjectTemplate>("Enemies/Stickman Ragdoll")) {
      constexpr int kMade = 100;
      std::vector<sf::SceneObject*> made;
      const Reading before = Read(nullptr);
      for (int i = 0; i < kMade; ++i) {
        made.push_back(ragdoll->Instantiate(nullptr));
        made.back()->SetActive(false);
      }
      const Reading after = Read(nullptr);
      for (sf::SceneObject* object : made) engine.DestroyImmediate(object);
      state.counters["ragdoll_objects"] = (after.objects - before.objects) / kMade;
      state.counters["ragdoll_kb"] = (after.heapMb - before.heapMb) * 1024 / kMade;
    }
    if (std::getenv("STICKFALL_MEMORY_TABLE") != nullptr) {
      std::fprintf(stderr,
                   "level,objects,heap_mb,free_mb,rss_mb,colliders,units,start_allocs,start_ms\n");
      for (int level = 1; level <= levels; ++level) {
        const Reading& r = watching.atStart[static_cast<size_t>(level)];
        std::fprintf(stderr, "%d,%.0f,%.3f,%.3f,%.1f,%d,%d,%.0f,%.2f\n", level, r.objects,
                     r.heapMb, r.freeMb, r.rssMb, r.colliders, r.units, r.startAllocations,
                     r.startMs);
      }
    }
  }
  sf::DataFolder::SetOverride({});
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MemoryOverLevels)->Arg(31)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
