// What recording costs a frame of play: the world hash over a level in full swing (the second
// level's junior boss filled by runners, the avatar firing), taken at every check line; and the
// recorder writing one input event's line and one check line. Reports time and heap allocations
// per call; both must allocate nothing, as a frame of play allocates nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/replay/ReplayRecorder.h"
#include "bench/BenchScene.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WorldHash.h"
#include "engine/input/ScriptedInput.h"
#include "game/flow/PanelManager.h"
#include "game/framework/GameSession.h"
#include "game/framework/SaveFile.h"

namespace {

// The game on its second level, 20 s into the ride with the finger held down on the field.
struct PlayedLevel {
  PlayedLevel() {
    sf::Log::SetConsoleLevel(sf::LogLevel::Warning);
    sf::DataFolder::SetOverride(folder);
    stickfall::SaveData record;
    record.level = 1;
    stickfall::SaveFile(stickfall::SaveFile::DefaultPath()).Write(record);
    session.Start();
    session.input.AddSource(finger);
    for (int i = 0; i < 180; ++i) engine.Step(1.0 / 60);  // boot, load, the menu
    stickfall::PanelManager::manager->StartGame();        // the start button's binding
    finger.Down(engine.time.frameCount() + 1, {540, 700})
        .Move(engine.time.frameCount() + 30, {560, 900});
    for (int i = 0; i < 60 * 20; ++i) engine.Step(1.0 / 60);
  }
  ~PlayedLevel() {
    session.input.RemoveSource(finger);
    sf::DataFolder::SetOverride({});
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("stickfall-replay-bench-" + std::to_string(getpid()));
  sf::Engine engine;
  stickfall::GameSession session{engine};
  sf::ScriptedInput finger;
};

void BM_WorldHashOfALevelInPlay(benchmark::State& state) {
  PlayedLevel level;
  uint64_t allocations = 0;
  uint64_t calls = 0;
  for (auto _ : state) {
    bench::HeapCounter counter;
    benchmark::DoNotOptimize(sf::WorldHash::Of(level.engine));
    allocations += counter.Count();
    ++calls;
  }
  state.counters["objects"] = static_cast<double>(level.engine.objects().size());
  double hashed = 0;
  for (const auto& object : level.engine.objects()) hashed += object->scene().simulated() ? 1 : 0;
  state.counters["hashed"] = hashed;
  state.counters["allocs_per_hash"] = static_cast<double>(allocations) / static_cast<double>(calls);
}
BENCHMARK(BM_WorldHashOfALevelInPlay)->Unit(benchmark::kMicrosecond);

// For scale: one frame of the same level, which the hash above is taken once every 60 of.
void BM_FrameOfALevelInPlay(benchmark::State& state) {
  PlayedLevel level;
  for (auto _ : state) level.engine.Step(1.0 / 60);
  state.counters["objects"] = static_cast<double>(level.engine.objects().size());
}
BENCHMARK(BM_FrameOfALevelInPlay)->Iterations(600)->Unit(benchmark::kMicrosecond);

// One pointer move written, and at every 60th frame the check line with its hash and flush, as
// the recorder does them from inside Input.
void BM_RecorderLinesOfALevelInPlay(benchmark::State& state) {
  PlayedLevel level;
  const std::filesystem::path file = level.folder / "bench.replay";
  stickfall::ReplayRecorder recorder;
  if (!recorder.Begin(file, 1, 1.0 / 60, level.session.screen)) {
    state.SkipWithError(recorder.error().c_str());
    return;
  }
  recorder.Attach(level.engine, level.session.input, level.session.screen);
  const uint64_t first = level.engine.time.frameCount();
  const sf::InputEvent move{
      sf::InputEvent::Kind::PointerMove, sf::Key::None, 0, {612.25f, 1033.5f}};
  uint64_t allocations = 0;
  uint64_t frame = first;
  for (auto _ : state) {
    bench::HeapCounter counter;
    recorder.OnFrame(frame);
    recorder.OnEvent(frame, move);
    allocations += counter.Count();
    ++frame;
  }
  state.counters["frames"] = static_cast<double>(frame - first);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frame - first);
  level.session.input.SetRecorder(nullptr);
}
BENCHMARK(BM_RecorderLinesOfALevelInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
