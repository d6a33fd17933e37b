// A whole level of the shipped game with the full logic, headless at 60 frames a second: the third
// level's huggy woken by the start of the ride, standing while the avatar waits, then pulled at
// the avatar by the wave until it catches it, then the loss (the ground braking, the wave sliding
// back, the lose panel opening meanwhile). Reports CPU time and heap allocations per frame of each
// phase (Bullet's allocator included). The frame that ends the level is counted on its own: it
// reports the level's end to analytics and saves the record, which is not the wave's work.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/EnemyController.h"
#include "game/flow/PanelManager.h"
#include "game/framework/GameSession.h"
#include "game/framework/SA.h"
#include "game/framework/SaveFile.h"

namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Phase {
  double seconds = 0;
  uint64_t allocations = 0;
  int frames = 0;
};

void BM_LargeMonsterLevelHoldAdvanceAndLoss(benchmark::State& state) {
  sf::Log::SetConsoleLevel(sf::LogLevel::Warning);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stickfall-wave-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  sf::DataFolder::SetOverride(folder);
  stickfall::SaveData record;
  record.level = 2;  // the third level: the huggy
  stickfall::SaveFile(stickfall::SaveFile::DefaultPath()).Write(record);

  sf::Engine engine;
  stickfall::GameSession session(engine);
  session.Start();
  for (int i = 0; i < 180; ++i) engine.Step(1.0 / 60);  // boot, load, the menu
  stickfall::PanelManager::manager->StartGame();       // the start button's binding
  engine.Step(1.0 / 60);
  stickfall::EnemyController* wave = stickfall::EnemyController::scr.Get();

  Phase hold, advance, slide, end;
  for (auto _ : state) {
    // One frame, counted in `phase`, or in `end` when it is the frame that ends the level: that
    // frame reports the level's end to analytics and saves the record, which is not the wave's.
    auto frame = [&](Phase& phase) {
      const bool ending = wave->isGameEnding();
      bench::AllocationCounter counter;
      const uint64_t bullet = sf::PhysicsWorld::BulletAllocations();
      const double start = CpuSeconds();
      engine.Step(1.0 / 60);
      Phase& into = wave->isGameEnding() != ending ? end : phase;
      into.seconds += CpuSeconds() - start;
      into.allocations += counter.Count() + sf::PhysicsWorld::BulletAllocations() - bullet;
      ++into.frames;
    };
    while (!wave->move()) frame(hold);  // 5 s without input
    while (!wave->isGameEnding() && advance.frames < 60 * 20) frame(advance);
    for (int i = 0; i < 180; ++i) frame(slide);
  }
  auto report = [&state](const std::string& name, const Phase& phase) {
    const double frames = phase.frames > 0 ? phase.frames : 1;
    state.counters[name + "_frames"] = phase.frames;
    state.counters[name + "_us_per_frame"] = phase.seconds * 1e6 / frames;
    state.counters[name + "_allocs_per_frame"] = static_cast<double>(phase.allocations) / frames;
  };
  report("hold", hold);
  report("advance", advance);
  report("slide", slide);
  state.counters["end_frame_allocs"] = static_cast<double>(end.allocations);
  state.counters["caught"] = wave->isGameEnding() ? 1 : 0;
  sf::DataFolder::SetOverride({});
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LargeMonsterLevelHoldAdvanceAndLoss)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
