#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/window/SdlWindow.h"

namespace sf {
class Engine;
struct DeviceProfile;
}  // namespace sf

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
  // False: each frame follows the last as soon as it is drawn (an offscreen run that nobody
  // watches); true waits for the target frame rate when vertical sync is off.
  bool paced = true;
  // When set, the game's screen is this phone's (size and safe area) and the window shows it
  // scaled; otherwise the screen is the window.
  const sf::DeviceProfile* device = nullptr;
  // False while a replay plays: the window's mouse and keys are not handed to the game (closing
  // the window still ends the run).
  bool forwardInput = true;
  // The inspector overlay (F1) in a run that forwards input and whose settings are not a
  // release build's; `openInspector` opens it on the first frame.
  bool inspector = true;
  bool openInspector = false;
  std::string inspectPath;  // selected in the inspector once it exists
};

// Parses "FRAME:FILE.png"; false for anything else.
bool ParseScreenshotRequest(const std::string& text, ScreenshotRequest& request);

// Plays in the window: events in, one engine frame (whose step 8 draws through the renderer this
// adds to the engine for the run), screenshots, present, and waits for the target frame rate when
// vertical sync is off. The engine must hold a Screen; its Input, when it has one, gets the
// mouse as pointer 0, touches as 1 and up, and the keys. Returns the process exit code.
int RunInWindow(sf::Engine& engine, const WindowRunOptions& options);

}  // namespace stickfall
