// One frame over 10 000 objects that each have an every-frame hook, and the heap allocations of
// that frame. A frame of play should allocate nothing.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace {

class Spinner : public sf::Component {
 public:
  void OnUpdate() override {
    angle += 90.0f * engine().time.deltaTime();
    transform().SetLocalEulerAngles({0, angle, 0});
  }
  float angle = 0;
};

void BM_FrameOf10000Objects(benchmark::State& state) {
  sf::Engine engine;
  for (int i = 0; i < 10000; ++i) engine.CreateObject("spinner")->AddComponent<Spinner>();
  for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60.0);  // starts done, lists warm

  bench::AllocationCounter allocations;
  for (auto _ : state) engine.Step(1.0 / 60.0);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / state.iterations());
}
BENCHMARK(BM_FrameOf10000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
