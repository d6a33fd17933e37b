// The autopilot playing the first three levels of the shipped game from a new record, headless at
// 60 frames a second, through the game's input as `stickfall autoplay` runs it. Reports what the
// autopilot itself costs each frame (CPU time and heap allocations inside its Emit, in play and in
// all), and how much faster than real time the whole game runs on this thread (game seconds per
// CPU second, of the frames in play and of the whole run).
//
// With STICKFALL_BENCH_LEVEL=N set, it plays only level N instead (BM_AutopilotPlaysOneLevel),
// from a record at that level with the last weapon, as `stickfall save set level=N-1
// weaponLevel=7` makes one: a heavy late level's speed, and how many ragdoll joints each physics
// step holds and solves on average. One game per process, as the game's state is the process's.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/autopilot/Autopilot.h"
#include "bench/AllocationCounter.h"
#include "bench/AutopilotGame.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/framework/GameSession.h"
#include "game/framework/SA.h"
#include "game/framework/SaveFile.h"

namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Hands the frame to the autopilot and keeps the cost of its Emit, in play apart.
class TimedAutopilot : public sf::InputSource {
 public:
  explicit TimedAutopilot(stickfall::Autopilot& pilot) : _pilot(pilot) {}
  void Emit(uint64_t frame, sf::Input& input) override {
    const bool inPlay = stickfall::SA::IsGame();
    bench::AllocationCounter counter;
    const double start = CpuSeconds();
    _pilot.Emit(frame, input);
    const double spent = CpuSeconds() - start;
    seconds += spent;
    ++frames;
    // A frame that ends a level writes its line and row; play frames are those that stay in play.
    if (inPlay && stickfall::SA::IsGame()) {
      playSeconds += spent;
      playAllocations += counter.Count();
      ++playFrames;
    }
  }

  double seconds = 0, playSeconds = 0;
  uint64_t frames = 0, playFrames = 0, playAllocations = 0;

 private:
  stickfall::Autopilot& _pilot;
};

void BM_AutopilotPlaysTheFirstThreeLevels(benchmark::State& state) {
  sf::Log::SetConsoleLevel(sf::LogLevel::Warning);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("stickfall-autopilot-bench-" + std::to_string(getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    sf::DataFolder::SetOverride(folder);
    bench::AutopilotGame game(3);
    sf::Engine& engine = game.engine;
    stickfall::GameSession& session = game.session;
    stickfall::Autopilot& pilot = game.pilot;
    TimedAutopilot timed(pilot);
    session.input.AddSource(timed);
    session.Start();

    double gameSeconds = 0, cpuSeconds = 0, playGameSeconds = 0, playCpuSeconds = 0;
    for (uint64_t frame = 0; !engine.quitRequested && frame < 60ull * 60 * 30; ++frame) {
      const bool inPlay = stickfall::SA::IsGame();
      const double start = CpuSeconds();
      engine.Step(1.0 / 60);
      const double spent = CpuSeconds() - start;
      cpuSeconds += spent;
      gameSeconds += 1.0 / 60;
      if (inPlay) {
        playCpuSeconds += spent;
        playGameSeconds += 1.0 / 60;
      }
    }
    session.input.RemoveSource(timed);
    state.counters["levels_won"] = pilot.exitCode() == 0 && pilot.finished() ? 3 : 0;
    state.counters["frames"] = static_cast<double>(timed.frames);
    state.counters["emit_us_per_frame"] = timed.seconds * 1e6 / static_cast<double>(timed.frames);
    state.counters["play_emit_us_per_frame"] =
        timed.playSeconds * 1e6 / static_cast<double>(timed.playFrames);
    state.counters["play_emit_allocs_per_frame"] =
        static_cast<double>(timed.playAllocations) / static_cast<double>(timed.playFrames);
    state.counters["speed_in_play"] = playGameSeconds / playCpuSeconds;
    state.counters["speed_whole_run"] = gameSeconds / cpuSeconds;
  }
  sf::DataFolder::SetOverride({});
  std::filesystem::remove_all(folder);
}

void BM_AutopilotPlaysOneLevel(benchmark::State& state) {
  sf::Log::SetConsoleLevel(sf::LogLevel::Warning);
  const int level = static_cast<int>(state.range(0));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("stickfall-autopilot-bench-" + std::to_string(getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    sf::DataFolder::SetOverride(folder);
    stickfall::SaveData record;
    record.level = level - 1;
    record.weaponLevel = 7;
    record.privacyPolicyAccepted = true;
    stickfall::SaveFile(folder / stickfall::SaveFile::fileName).Write(record);
    bench::AutopilotGame game(1);
    sf::Engine& engine = game.engine;
    stickfall::GameSession& session = game.session;
    stickfall::Autopilot& pilot = game.pilot;
    session.input.AddSource(pilot);
    session.Start();
    const auto* world = engine.FindSystem<sf::PhysicsWorld>();
    double playGameSeconds = 0, playCpuSeconds = 0;
    uint64_t steps = 0, simulated = 0, stepped = 0;
    for (uint64_t frame = 0; !engine.quitRequested && frame < 60ull * 60 * 5; ++frame) {
      const bool inPlay = stickfall::SA::IsGame();
      const double start = CpuSeconds();
      engine.Step(1.0 / 60);
      const double spent = CpuSeconds() - start;
      if (!inPlay) continue;
      playCpuSeconds += spent;
      playGameSeconds += 1.0 / 60;
      if (world != nullptr) {
        const sf::PhysicsWorld::JointCounts joints = world->jointCounts();
        ++steps;
        simulated += static_cast<uint64_t>(joints.simulated);
        stepped += static_cast<uint64_t>(joints.stepped);
      }
    }
    session.input.RemoveSource(pilot);
    state.counters["won"] = pilot.exitCode() == 0 && pilot.finished() ? 1 : 0;
    state.counters["game_seconds"] = playGameSeconds;
    state.counters["speed_in_play"] = playGameSeconds / playCpuSeconds;
    // Read once a frame, after its steps.
    state.counters["joints_simulated"] = steps > 0 ? static_cast<double>(simulated) / steps : 0;
    state.counters["joints_stepped"] = steps > 0 ? static_cast<double>(stepped) / steps : 0;
  }
  sf::DataFolder::SetOverride({});
  std::filesystem::remove_all(folder);
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (const char* level = std::getenv("STICKFALL_BENCH_LEVEL")) {
    benchmark::RegisterBenchmark("BM_AutopilotPlaysOneLevel", BM_AutopilotPlaysOneLevel)
        ->Arg(std::atoi(level))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  } else {
    benchmark::RegisterBenchmark("BM_AutopilotPlaysTheFirstThreeLevels",
                                 BM_AutopilotPlaysTheFirstThreeLevels)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
