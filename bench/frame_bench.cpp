// One frame over 10 000 objects that each have an every-frame hook, and the heap allocations of
// that frame. A frame of play should allocate nothing.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace {

// Does what a typical game component does every frame: reads time, moves its transform.
class Spinner : public sf::Component {
 public:
  void OnUpdate() override {
    angle += 90.0f * engine().time.deltaTime();
    transform().SetLocalEulerAngles({0, angle, 0});
  }
  float angle = 0;
};

// Does nothing: what is left is the engine's own cost per component.
class Idle : public sf::Component {
 public:
  void OnUpdate() override { benchmark::ClobberMemory(); }
};

template <class T>
void BM_FrameOf10000Objects(benchmark::State& state) {
  sf::Engine engine;
  for (int i = 0; i < 10000; ++i) engine.CreateObject("object")->AddComponent<T>();
  for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60.0);  // starts done, lists warm

  bench::AllocationCounter allocations;
  for (auto _ : state) engine.Step(1.0 / 60.0);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / state.iterations());
}
BENCHMARK(BM_FrameOf10000Objects<Spinner>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOf10000Objects<Idle>)->Unit(benchmark::kMicrosecond);

// A frame of 1 000 live components beside three monsters held inactive, each a tree of holders
// with every-frame and physics hooks, as every level holds its large monsters until one is
// chosen. The frame should cost what the live components cost, however many wait inactive.
class Holder : public sf::Component {
 public:
  void OnUpdate() override { benchmark::ClobberMemory(); }
  void OnLateUpdate() override { benchmark::ClobberMemory(); }
  void OnPhysicsStep() override { benchmark::ClobberMemory(); }
};

void BM_FrameBesideInactiveMonsters(benchmark::State& state) {
  const int holdersPerMonster = static_cast<int>(state.range(0));
  sf::Engine engine;
  for (int i = 0; i < 1000; ++i) engine.CreateObject("live")->AddComponent<Holder>();
  for (int monster = 0; monster < 3; ++monster) {
    sf::SceneObject* body = engine.CreateObject("monster");
    body->SetActive(false);
    for (int i = 0; i < holdersPerMonster; ++i) {
      engine.CreateObject("holder", &body->transform())->AddComponent<Holder>();
    }
  }
  for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60.0);

  bench::AllocationCounter allocations;
  for (auto _ : state) engine.Step(1.0 / 60.0);
  state.counters["inactive_holders"] = 3.0 * holdersPerMonster;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.Count()) / state.iterations());
}
BENCHMARK(BM_FrameBesideInactiveMonsters)->Arg(0)->Arg(600)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Building the 10 000 objects, to show the counter counts (and what creation costs).
void BM_Create10000Objects(benchmark::State& state) {
  uint64_t allocationsPerRound = 0;
  for (auto _ : state) {
    sf::Engine engine;
    bench::AllocationCounter allocations;
    for (int i = 0; i < 10000; ++i) engine.CreateObject("object")->AddComponent<Idle>();
    allocationsPerRound = allocations.Count();
  }
  state.counters["allocs"] = static_cast<double>(allocationsPerRound);
}
BENCHMARK(BM_Create10000Objects)->Unit(benchmark::kMillisecond);

// Looking components up by type on an object of eight components, as interface layout and game
// code do every frame: the one sought is last (a hit through a base class) or absent (a miss).
class Part : public sf::Component {};
class Sought : public sf::Component {};
class SoughtKind : public Sought {};

void BM_LookUpByType(benchmark::State& state) {
  const bool present = state.range(0) != 0;
  sf::Engine engine;
  sf::SceneObject* object = engine.CreateObject("object");
  for (int i = 0; i < 7; ++i) object->AddComponent<Part>();
  if (present) object->AddComponent<SoughtKind>();
  for (auto _ : state) benchmark::DoNotOptimize(object->GetComponent<Sought>());
  state.SetLabel(present ? "last of 8, by its base" : "none of 8");
}
BENCHMARK(BM_LookUpByType)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
