#pragma once

#include <cstdint>

namespace sf {
class Engine;
}

namespace stickfall {

struct HeadlessOptions {
  // Frames to run; 0 runs until the process is stopped.
  uint64_t frames = 0;
  // Seconds each frame counts (the game's fixed headless frame time).
  double frameSeconds = 1.0 / 60.0;
  // Waits between frames so that a second of game time takes a second of wall time.
  bool realTime = false;
};

// Drives the engine's frame loop without a window: nothing is drawn, time is fixed per frame,
// so the same seed and input give the same game.
void RunHeadless(sf::Engine& engine, const HeadlessOptions& options);

}  // namespace stickfall
