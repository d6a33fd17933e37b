/*
 * Steps the engine by the same frame time until the frame limit or a quit request ends the loop.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace stickfall {

void RunHeadless(sf::Engine& engine, const HeadlessOptions& options) {
  using Clock = std::chrono::steady_clock;
  const auto frameDuration = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(options.frameSeconds));
  auto nextFrame = Clock::now();
  for (uint64_t frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
    engine.Step(options.frameSeconds);
    if (engine.quitRequested) break;
    if (options.realTime) {
      // Advancing the last deadline instead of the current time lets quick frames make up for a
      // slow one.
      nextFrame += frameDuration;
      std::this_thread::sleep_until(nextFrame);
    }
  }
}

}  // namespace stickfall
