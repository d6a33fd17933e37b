// Start-up cost of content: loading every shipped content file, and how a template's load time
// and memory grow with its size. Reports heap allocations, live objects and resident memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <malloc.h>

#include "bench/AllocationCounter.h"
#include "engine/assets/AssetChecker.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/framework/GameContent.h"

namespace {

// A component with a typical spread of fields, for the generated templates.
class Tuned : public sf::Component {
 public:
  float speed = 0;
  int count = 0;
  std::string label;
  glm::vec3 offset{0};
  std::vector<float> steps;
  sf::Ref<sf::SceneObject> next;
};

// Heap bytes in use, from the C library's allocator.
double HeapKilobytes() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

void BM_LoadAllShippedAssets(benchmark::State& state) {
  stickfall::RegisterGameContent();
  const std::filesystem::path shipped = sf::Resources::Root();
  size_t problems = 0;
  uint64_t allocations = 0;
  double heapGrowth = 0;
  for (auto _ : state) {
    sf::Engine engine;
    const double before = HeapKilobytes();
    bench::AllocationCounter counter;
    problems = sf::AssetChecker::CheckFolder(engine, shipped).size();
    allocations = counter.Count();
    heapGrowth = HeapKilobytes() - before;  // assets kept in the engine's cache
  }
  state.counters["files"] = static_cast<double>(sf::AssetChecker::lastFileCount);
  state.counters["problems"] = static_cast<double>(problems);
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["kept_kb"] = heapGrowth;
}
BENCHMARK(BM_LoadAllShippedAssets)->Unit(benchmark::kMicrosecond);

// A level-like template: a root with N children, each with a Tuned component that points at the
// next child by path.
std::filesystem::path WriteTemplate(int objects) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stickfall_bench_" + std::to_string(objects));
  std::filesystem::create_directories(folder / "Templates");
  std::string children;
  for (int i = 0; i < objects; ++i) {
    const std::string next = i + 1 < objects ? R"(, "next": "n)" + std::to_string(i + 1) + "\"" : "";
    children += std::string(i == 0 ? "" : ",\n") + R"({"name": "n)" + std::to_string(i) +
                R"(", "position": [0, 1, 0], "components": [{"type": "Tuned", "fields": )"
                R"({"speed": 2.5, "count": 3, "label": "part", "offset": [0, 1, 0], )"
                R"("steps": [0.1, 0.2, 0.3])" +
                next + "}}]}";
  }
  std::ofstream(folder / "Templates" / "Level.json")
      << R"({"kind": "template", "root": {"name": "Level", "children": [)" << children << "]}}";
  return folder;
}

void BM_LoadTemplateOfObjects(benchmark::State& state) {
  sf::ContentTypes::RegisterComponent<Tuned>("Tuned");
  const int objects = static_cast<int>(state.range(0));
  sf::Resources::SetRoot(WriteTemplate(objects));
  uint64_t allocations = 0;
  double heapGrowth = 0;
  for (auto _ : state) {
    sf::Engine engine;
    const double before = HeapKilobytes();
    bench::AllocationCounter counter;
    benchmark::DoNotOptimize(engine.resources.Load<sf::ObjectTemplate>("Templates/Level"));
    allocations = counter.Count();
    heapGrowth = HeapKilobytes() - before;  // what the loaded template keeps
  }
  sf::Resources::SetRoot({});
  state.counters["objects"] = objects;
  state.counters["allocs_per_object"] = static_cast<double>(allocations) / objects;
  state.counters["kept_kb"] = heapGrowth;
}
// 10 000 children in one list: the time per object stays that of 1000 (the parser once looked
// through the whole list each time one of its objects ended).
BENCHMARK(BM_LoadTemplateOfObjects)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace sf {
template <>
void Reflect<Tuned>(Reflector<Tuned>& r) {
  r.Field("speed", &Tuned::speed);
  r.Field("count", &Tuned::count);
  r.Field("label", &Tuned::label);
  r.Field("offset", &Tuned::offset);
  r.Field("steps", &Tuned::steps);
  r.Field("next", &Tuned::next);
}
}  // namespace sf

BENCHMARK_MAIN();
