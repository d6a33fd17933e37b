#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/SdlWindow.h"

namespace sf {
class Engine;
}

namespace stickfall {

struct ScreenshotRequest {
  uint64_t frame = 0;
  std::string path;
};

struct WindowRunOptions {
  WindowOptions window;
  // Frames to run; 0 runs until the window is closed.
  uint64_t frames = 0;
  // Count each frame as exactly this many seconds instead of the wall clock (screenshots and
  // tests want the same pictures every run); 0 uses the wall clock.
  double fixedFrameSeconds = 0;
  std::vector<ScreenshotRequest> screenshots;
};

// Parses "FRAME:FILE.png"; false for anything else.
bool ParseScreenshotRequest(const std::string& text, ScreenshotRequest& request);

// Plays in the window: events in, one engine frame, draw, screenshots, present, and waits for the
// target frame rate when vertical sync is off. Returns the process exit code.
int RunInWindow(sf::Engine& engine, const WindowRunOptions& options);

}  // namespace stickfall
