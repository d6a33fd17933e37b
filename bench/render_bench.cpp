// Frames per second and draw calls of the window's renderer at 405 x 720: a crowd of 600
// stickmen (runners, other live poses and ragdolls mixed) on the demo's ground, interface and
// particles; and the busiest moment of a shipped level, played to by the autopilot through the
// game's input, then drawn over and over. Without a display it draws through SDL's offscreen
// driver (on Mesa's software renderer where there is no GPU).
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <epoxy/gl.h>

#include "app/DemoScene.h"
#include "app/autopilot/Autopilot.h"
#include "app/render/GlRenderer.h"
#include "app/window/SdlWindow.h"
#include "bench/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/flow/SettingsScript.h"
#include "game/framework/GameSession.h"
#include "game/framework/LoadScript.h"
#include "game/framework/SA.h"
#include "game/framework/SaveFile.h"

namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void UseOffscreenWithoutADisplay() {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
}

void BM_RenderCrowdOf600(benchmark::State& state) {
  UseOffscreenWithoutADisplay();
  sf::Engine engine;
  stickfall::GameSession systems(engine);
  stickfall::SdlWindow window;
  stickfall::WindowOptions options;
  options.vSyncCount = 0;  // measure drawing, not the display's refresh
  if (!window.Open(options)) {
    state.SkipWithError("no GL window");
    return;
  }
  systems.screen.SetSize(window.drawableSize().x, window.drawableSize().y);
  stickfall::GlRenderer renderer(engine);
  if (!renderer.Init()) {
    state.SkipWithError("the renderer did not start");
    return;
  }
  renderer.SetViewport(stickfall::ScreenViewport::Fit(window.drawableSize(), window.drawableSize()));
  engine.AddSystem(renderer);
  stickfall::DemoScene::Register(engine.scenes);
  engine.scenes.LoadScene(stickfall::DemoScene::kBuildIndex);
  engine.Step(1.0 / 60.0);
  // The demo holds 8 stickmen.
  stickfall::DemoScene::AddCrowd(592);
  for (int i = 0; i < 70; ++i) engine.Step(1.0 / 60.0);  // fade done, pools and uploads warm
  glFinish();

  bench::AllocationCounter allocations;
  for (auto _ : state) {
    engine.Step(1.0 / 60.0);
    window.Present();
    glFinish();
  }
  const uint64_t allocationCount = allocations.Count();
  const stickfall::RenderStats& stats = renderer.stats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["meshes"] = stats.instances;
  state.counters["particles"] = stats.particles;
  state.counters["triangles"] = stats.triangles;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocationCount) / static_cast<double>(state.iterations());
  engine.RemoveSystem(renderer);
}
BENCHMARK(BM_RenderCrowdOf600)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Stickmen drawn this frame: the skinned figures (runners and ragdolls) and the holders that
// make up the bosses (plain meshes of the stickman figure); live ones are those an animator poses
// (on the figure or its parent, as the renderer looks for it), and every holder.
struct Crowd {
  int figures = 0;
  int holders = 0;
  int live = 0;
  int stickmen() const { return figures + holders; }
};

Crowd CountCrowd(sf::Engine& engine) {
  Crowd crowd;
  for (const sf::Renderer* renderer : sf::Renderer::Enabled()) {
    if (&renderer->engine() != &engine) continue;
    if (const auto* plain = dynamic_cast<const sf::MeshRenderer*>(renderer)) {
      const sf::Mesh* mesh = plain->mesh();
      if (mesh != nullptr && mesh->name == "Stickman") {
        ++crowd.holders;
        ++crowd.live;
      }
      continue;
    }
    ++crowd.figures;
    const sf::SceneObject& object = renderer->gameObject();
    const sf::Animator* animator = object.GetComponent<sf::Animator>();
    if (animator == nullptr && object.transform().parent() != nullptr) {
      animator = object.transform().parent()->gameObject().GetComponent<sf::Animator>();
    }
    if (animator != nullptr && animator->isActiveAndEnabled()) ++crowd.live;
  }
  return crowd;
}

// One play of a level from a record that has just reached it, by the autopilot through the game's
// input, on a 405 by 720 screen. The same seed and record give the same play, window or not.
class LevelPlay {
 public:
  LevelPlay(int level, const std::filesystem::path& folder) : _session(_engine) {
    std::filesystem::remove_all(folder);
    sf::DataFolder::SetOverride(folder);
    stickfall::SA::Hide::ResetRun();
    stickfall::LoadScript::ResetRun();
    stickfall::SettingsScript::ResetRun();
    stickfall::SaveData record;
    record.level = level - 1;
    // The ground the level is first played on: two levels to each of the three, in turn.
    record.enviorement_index = ((level - 1) / 2) % 3;
    record.weaponLevel = 5;
    record.coins = 2000;
    stickfall::SaveFile(stickfall::SaveFile::DefaultPath()).Write(record);
    _engine.random.Seed(1);
    _session.screen.SetSize(405, 720);
    stickfall::AutoplayRequest request;
    request.requested = true;
    request.levels = 1;
    _pilot.emplace(_engine, request);
    _session.input.AddSource(*_pilot);
  }
  ~LevelPlay() {
    _session.input.RemoveSource(*_pilot);
    sf::DataFolder::SetOverride({});
  }
  bool Start() { return _session.Start(); }
  // One frame of play; false once the level is over and the game is back out of it.
  bool Step() {
    _engine.Step(1.0 / 60.0);
    ++_frame;
    if (stickfall::SA::IsGame()) _played = true;
    return !_engine.quitRequested && !(_played && !stickfall::SA::IsGame());
  }
  sf::Engine& engine() { return _engine; }
  stickfall::GameSession& session() { return _session; }
  uint64_t frame() const { return _frame; }

 private:
  sf::Engine _engine;
  stickfall::GameSession _session;
  std::optional<stickfall::Autopilot> _pilot;
  uint64_t _frame = 0;
  bool _played = false;
};

// The level's busiest frame: the one with the most stickmen drawn at once (live ones first).
struct Busiest {
  uint64_t frame = 0;
  Crowd crowd;
};

Busiest FindBusiestFrame(int level, const std::filesystem::path& folder) {
  LevelPlay play(level, folder);
  Busiest busiest;
  if (!play.Start()) return busiest;
  constexpr uint64_t kMostFrames = 60ull * 60 * 4;
  while (play.frame() < kMostFrames && play.Step()) {
    if (!stickfall::SA::IsGame()) continue;
    const Crowd crowd = CountCrowd(play.engine());
    if (crowd.stickmen() > busiest.crowd.stickmen() ||
        (crowd.stickmen() == busiest.crowd.stickmen() && crowd.live > busiest.crowd.live)) {
      busiest = {play.frame(), crowd};
    }
  }
  return busiest;
}

// The shipped levels with the most stickmen at once, found by playing levels 21 to 30 this way
// and counting (docs/FRONT_END.md has the table): level 26 has the most in all (seven tough
// junior bosses and a tough big one, with the ragdolls of those shot down), level 24 the most
// live ones (the spider at the start, every holder still on it).
void BM_RenderBusiestLevel(benchmark::State& state) {
  UseOffscreenWithoutADisplay();
  sf::Log::SetConsoleLevel(sf::LogLevel::Warning);
  const int level = static_cast<int>(state.range(0));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("stickfall-render-bench-" + std::to_string(getpid()));
  const Busiest busiest = FindBusiestFrame(level, folder);
  if (busiest.crowd.stickmen() == 0) {
    state.SkipWithError("the level did not start");
    return;
  }

  // The same play again, in the window this time, up to that frame.
  LevelPlay play(level, folder);
  stickfall::SdlWindow window;
  stickfall::WindowOptions options;
  options.vSyncCount = 0;
  if (!window.Open(options)) {
    state.SkipWithError("no GL window");
    return;
  }
  play.session().screen.SetSize(window.drawableSize().x, window.drawableSize().y);
  stickfall::GlRenderer renderer(play.engine());
  if (!renderer.Init()) {
    state.SkipWithError("the renderer did not start");
    return;
  }
  renderer.SetViewport(stickfall::ScreenViewport::Fit(window.drawableSize(), window.drawableSize()));
  if (!play.Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  while (play.frame() < busiest.frame && play.Step()) {
  }
  const Crowd crowd = CountCrowd(play.engine());
  // The frame as it stands, drawn over and over: the scene does not move, so every frame draws
  // exactly this one. A warm-up first, for the uploads and the stand-ins built on first use.
  for (int i = 0; i < 10; ++i) renderer.Draw();
  glFinish();

  bench::AllocationCounter allocations;
  double cpu = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    renderer.Draw();
    cpu += CpuSeconds() - start;
    window.Present();
    glFinish();
  }
  const uint64_t allocationCount = allocations.Count();
  const stickfall::RenderStats& stats = renderer.stats();
  const double frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["frame"] = static_cast<double>(busiest.frame);
  state.counters["stickmen"] = crowd.stickmen();
  state.counters["figures"] = crowd.figures;
  state.counters["live"] = crowd.live;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["meshes"] = stats.instances;
  state.counters["triangles"] = stats.triangles;
  state.counters["draw_cpu_ms"] = cpu * 1e3 / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocationCount) / frames;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RenderBusiestLevel)
    ->Arg(26)
    ->Arg(24)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
