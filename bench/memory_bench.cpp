// One process's memory over a long autopilot run: the autopilot plays the first 31 levels of the
// shipped game from a new record (seed 1, headless at 60 frames a second, as `stickfall autoplay`
// runs it), and at each level's start, when play begins, the benchmark reads the live objects (the
// object table's count) and the heap in use (malloc's own figure). Level 31 is level 3 again, so
// its figures beside level 3's show what a round of thirty levels left behind; level 30's beside
// level 1's show what the largest wave holds while it is in play. Resident memory and the heap
// malloc keeps free at level 31 show the high-water mark the largest wave leaves.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/LevelOutcome.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/framework/GameSession.h"
#include "game/framework/SA.h"

namespace {

constexpr int kLevels = 31;

struct Reading {
  double objects = 0;
  double heapMb = 0;  // in use, without the blocks malloc maps apart (mostly Bullet's pools)
  double freeMb = 0;  // kept by malloc, free
  double rssMb = 0;   // resident
};

Reading Read() {
  Reading reading;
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
  explicit WatchingAutopilot(stickfall::Autopilot& pilot) : _pilot(pilot) {}
  void Emit(uint64_t frame, sf::Input& input) override {
    const bool inPlay = stickfall::SA::IsGame();
    if (inPlay && !_wasInPlay) {
      const int level = stickfall::SA::SaveData.level + 1;
      if (level >= 1 && level <= kLevels && !_read[level]) {
        atStart[level] = Read();
        _read[level] = true;
      }
    }
    _wasInPlay = inPlay;
    _pilot.Emit(frame, input);
  }

  std::array<Reading, kLevels + 1> atStart{};

 private:
  stickfall::Autopilot& _pilot;
  std::array<bool, kLevels + 1> _read{};
  bool _wasInPlay = false;
};

void BM_MemoryOverThirtyOneLevels(benchmark::State& state) {
  sf::Log::SetConsoleLevel(sf::LogLevel::Warning);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stickfall-memory-bench-" + std::to_string(getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    sf::DataFolder::SetOverride(folder);
    sf::Engine engine;
    engine.random.Seed(1);
    stickfall::GameSession session(engine);
    stickfall::AutoplayRequest request;
    request.requested = true;
    request.levels = kLevels;
    stickfall::Autopilot pilot(engine, request);
    WatchingAutopilot watching(pilot);
    session.input.AddSource(watching);
    session.Start();
    for (uint64_t frame = 0; !engine.quitRequested && frame < 60ull * 60 * 90; ++frame) {
      engine.Step(1.0 / 60);
    }
    session.input.RemoveSource(watching);
    state.counters["levels_played"] = pilot.finished() ? kLevels : 0;
    for (const int level : {1, 3, 10, 20, 30, 31}) {
      const Reading& r = watching.atStart[level];
      const std::string at = "_l" + std::to_string(level);
      state.counters["objects" + at] = r.objects;
      state.counters["heap_mb" + at] = r.heapMb;
      state.counters["rss_mb" + at] = r.rssMb;
    }
    state.counters["free_heap_mb_l31"] = watching.atStart[31].freeMb;
  }
  sf::DataFolder::SetOverride({});
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MemoryOverThirtyOneLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
