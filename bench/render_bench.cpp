// Frames per second and draw calls of the window's renderer on a busy scene: 600 stickmen
// (runners, other live poses and ragdolls mixed) on the demo's ground, interface and particles,
// at 405 x 720. Without a display it draws through SDL's offscreen driver (on Mesa's software
// renderer where there is no GPU).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <epoxy/gl.h>

#include "app/DemoScene.h"
#include "game/framework/GameSession.h"
#include "app/render/GlRenderer.h"
#include "app/window/SdlWindow.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"

namespace {

void BM_RenderCrowdOf600(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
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

}  // namespace

BENCHMARK_MAIN();
