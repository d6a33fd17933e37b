// The shipped merge board with four pieces bought, one of them dragged in circles over the other
// cells for 600 frames: every frame a drag step (the cell query under the piece) and a frame of
// the board. The drag's steps are called as the pointer system calls them, with the moves set on
// DeltaScript by hand. Reports the time of the 600-frame drag (one round: the drag never ends)
// and the heap allocations per frame after the first (which may size the drag's lists).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "bench/AllocationCounter.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Screen.h"
#include "game/framework/GameContent.h"
#include "game/merge/CellObject.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeManager.h"
#include "game/shooting/DeltaScript.h"

namespace {

constexpr int kFrames = 600;

void BM_DragAPieceOverTheBoardFor600Frames(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "stickfall-merge-bench";
  sf::DataFolder::SetOverride(data);
  stickfall::RegisterGameContent();
  sf::Engine engine;
  sf::Screen screen;
  screen.SetSize(1080, 1920);
  engine.AddSystem(screen);
  sf::PhysicsWorld physics;
  engine.AddSystem(physics);
  stickfall::DeltaScript* delta = engine.CreateObject("Delta")->AddComponent<stickfall::DeltaScript>();
  engine.resources.Load<sf::ObjectTemplate>("Merge/Board")->Instantiate();
  engine.Step(1.0 / 60);
  stickfall::MergeManager* board = stickfall::MergeManager::scr.Get();
  for (int k = 0; k < 4; ++k) board->AddObject();
  engine.Step(1.0 / 60);
  stickfall::CellObject* piece = board->cells[0]->cellObject.Get();

  uint64_t counted = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    sf::PointerEventData pointer;
    piece->OnBeginDrag(pointer);
    for (int frame = 0; frame < kFrames; ++frame) {
      bench::AllocationCounter allocations;
      // A circle through the board's cells, in the units DeltaScript gives.
      const float angle = static_cast<float>(frame) * 0.05f;
      delta->deltaX = -std::sin(angle) * 0.2f / board->slipMultiplier;
      delta->deltaY = std::cos(angle) * 0.2f / board->slipMultiplier;
      piece->OnDrag(pointer);
      engine.Step(1.0 / 60);
      if (frame > 0) {
        counted += allocations.Count();
        ++frames;
      }
    }
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(counted) / static_cast<double>(frames));
  sf::DataFolder::SetOverride({});
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_DragAPieceOverTheBoardFor600Frames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
