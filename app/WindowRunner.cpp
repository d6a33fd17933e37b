/*
 * Runs the engine in a window, one loop pass per frame, and parses the screenshot requests that
 * loop serves. Each pass pumps events, clears the drawable, steps the engine, writes the pictures
 * due and presents. Pacing settings are read after the step, so a change takes effect in the same
 * pass.
 */
#include "app/WindowRunner.h"

#include <chrono>
#include <thread>

#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace stickfall {

bool ParseScreenshotRequest(const std::string& text, ScreenshotRequest& request) {
  const size_t colon = text.find(':');
  // Only the first colon splits, so the path may hold more: "12:a.png" gives frame 12 and path
  // "a.png".
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  const std::string frame = text.substr(0, colon);
  if (frame.find_first_not_of("0123456789") != std::string::npos) return false;
  request.frame = std::stoull(frame);
  request.path = text.substr(colon + 1);
  return true;
}

int RunInWindow(sf::Engine& engine, const WindowRunOptions& options) {
  SdlWindow window;
  WindowOptions windowOptions = options.window;
  windowOptions.vSyncCount = engine.time.vSyncCount;
  if (!window.Open(windowOptions)) return 1;

  using Clock = std::chrono::steady_clock;
  WindowEventSink sink;  // the input system connects here
  auto lastFrame = Clock::now();
  int appliedVSync = engine.time.vSyncCount;
  int exitCode = 0;
  for (uint64_t frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
    if (!window.PumpEvents(sink)) break;
    const auto now = Clock::now();
    const double wallSeconds = std::chrono::duration<double>(now - lastFrame).count();
    lastFrame = now;
    const glm::ivec2 size = window.drawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.53f, 0.75f, 0.92f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine.Step(options.fixedFrameSeconds > 0 ? options.fixedFrameSeconds : wallSeconds);
    for (const ScreenshotRequest& request : options.screenshots) {
      if (request.frame != frame) continue;
      glFinish();  // the offscreen driver's swap does not wait for drawing to end
      // Written before Present, as a swap leaves the back buffer undefined. A failed write sets
      // the exit code, but the run goes on.
      if (!window.WriteScreenshot(request.path)) exitCode = 1;
    }
    window.Present();
    if (engine.time.vSyncCount != appliedVSync) {
      appliedVSync = engine.time.vSyncCount;
      window.SetVSync(appliedVSync);
    }
    if (appliedVSync == 0 && engine.time.targetFrameRate > 0) {
      const auto frameBudget = std::chrono::duration<double>(1.0 / engine.time.targetFrameRate);
      // Counted from the start of the frame, so work already done shortens the wait: at 50 frames
      // per second, 8 ms of work leaves 12 ms.
      std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frameBudget));
    }
  }
  return exitCode;
}

}  // namespace stickfall
