/*
 * Runs the engine inside a window, one engine step to a window frame, until a frame limit, a close
 * or the game's own quit request ends the loop. Window events pass through a sink to the inspector
 * first and then to the engine's input, with positions mapped by the renderer's current viewport.
 * Within a frame the order is events, step and draw, overlay, screenshots, present, then any
 * pacing wait. The renderer is a local lent to the engine, so it is removed again before
 * returning.
 */
#include "app/window/WindowRunner.h"

#include <chrono>
#include <string>
#include <thread>

#include <epoxy/gl.h>

#include "app/audio/WindowSound.h"
#include "app/inspector/InspectorOverlay.h"
#include "app/render/GlRenderer.h"
#include "app/window/ScreenViewport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/services/DeviceProfile.h"
#include "engine/services/Screen.h"

namespace stickfall {

// Splits at the first colon, so the path may hold more of them: "12:a:b.png" gives frame 12 and
// path "a:b.png". On failure `request` is left as it was.
bool ParseScreenshotRequest(const std::string& text, ScreenshotRequest& request) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  const std::string frame = text.substr(0, colon);
  // Digits only, and at most 18 of them, which always fits 64 bits, so std::stoull below can't
  // throw.
  if (frame.find_first_not_of("0123456789") != std::string::npos || frame.size() > 18) {
    return false;
  }
  request.frame = std::stoull(frame);
  request.path = text.substr(colon + 1);
  return true;
}

int RunInWindow(sf::Engine& engine, const WindowRunOptions& options) {
  sf::Screen* screen = engine.FindSystem<sf::Screen>();
  if (screen == nullptr) {
    sf::Log::Error("The window needs the engine's Screen system; none was added");
    return 1;
  }
  SdlWindow window;
  WindowOptions windowOptions = options.window;
  // The engine's setting replaces whatever vSyncCount the caller put in options.window.
  windowOptions.vSyncCount = engine.time.vSyncCount;
  if (options.device != nullptr) {
    windowOptions.fitSize = {options.device->width, options.device->height};
    screen->ApplyProfile(*options.device);
  }
  if (!window.Open(windowOptions)) return 1;

  // Declared after the window, so it is destroyed before it, while the GL context still exists.
  GlRenderer renderer(engine);
  if (!renderer.Init()) return 1;
  // Without a device the screen follows the drawable; with one it keeps the profile's size and
  // only the viewport changes.
  const auto fitScreen = [&](glm::ivec2 drawable) {
    if (options.device == nullptr) screen->SetSize(drawable.x, drawable.y);
    renderer.SetViewport(ScreenViewport::Fit({screen->width(), screen->height()}, drawable));
  };
  // Done once by hand, so the first frame has a viewport without waiting for a resize event.
  fitScreen(window.drawableSize());
  engine.AddSystem(renderer);
  const WindowSound sound(engine);  // the game is heard from here to the end of the run

  WindowEventSink sink;
  std::unique_ptr<InspectorOverlay> inspector;
  if (options.inspector && options.forwardInput && InspectorOverlay::Allowed()) {
    inspector = std::make_unique<InspectorOverlay>(engine, window.sdlWindow(), window.glContext(),
                                                   options.openInspector);
    if (!options.inspectPath.empty()) inspector->SelectWhenThere(options.inspectPath);
    sink.onEvent = [&inspector](const SDL_Event& event) { return inspector->HandleEvent(event); };
  }
  // With no input to feed, the pointer and key callbacks stay empty and PumpEvents passes them
  // over; closing and resizing still work.
  sf::Input* input = options.forwardInput ? engine.FindSystem<sf::Input>() : nullptr;
  if (input != nullptr) {
    sink.onPointerButton = [input, &renderer](int id, bool down, glm::vec2 position) {
      const glm::vec2 point = renderer.viewport().ToScreen(position);
      if (down) {
        input->PointerDown(id, point);
      } else {
        input->PointerUp(id, point);
      }
    };
    sink.onPointerMove = [input, &renderer](int id, glm::vec2 position) {
      input->PointerMove(id, renderer.viewport().ToScreen(position));
    };
    sink.onKey = [input](sf::Key key, bool down) {
      if (down) {
        input->KeyDown(key);
      } else {
        input->KeyUp(key);
      }
    };
  }
  sink.onResize = fitScreen;

  using Clock = std::chrono::steady_clock;
  auto lastFrame = Clock::now();
  int appliedVSync = engine.time.vSyncCount;
  int exitCode = 0;
  uint64_t frame = 0;
  // `frame` is the number of the frame being made, from 0, and after the loop the count of frames
  // drawn. A close seen by PumpEvents leaves before drawing, so that frame isn't counted.
  for (; options.frames == 0 || frame < options.frames; ++frame) {
    if (!window.PumpEvents(sink)) break;
    const auto now = Clock::now();
    const double wallSeconds = std::chrono::duration<double>(now - lastFrame).count();
    lastFrame = now;
    const double frameSeconds = options.fixedFrameSeconds > 0 ? options.fixedFrameSeconds : wallSeconds;
    // While paused, a step request advances the world by one sixtieth of a second, whatever
    // fixedFrameSeconds says.
    if (inspector == nullptr || !inspector->paused()) {
      engine.Step(frameSeconds);
    } else if (inspector->TakeStepRequest()) {
      engine.Step(1.0 / 60.0);
    } else {
      renderer.Draw();  // paused: the same world, drawn again under the overlay
    }
    if (inspector != nullptr) inspector->Draw(renderer.viewport(), wallSeconds);
    // Taken after the overlay and before Present, so an inspector drawn this frame is in the
    // picture. A failed write sets the exit code but the run goes on.
    for (const ScreenshotRequest& request : options.screenshots) {
      if (request.frame != frame) continue;
      glFinish();  // the offscreen driver's swap does not wait for drawing to end
      if (!window.WriteScreenshot(request.path)) exitCode = 1;
    }
    window.Present();
    if (engine.quitRequested) {
      ++frame;  // this frame was drawn
      break;
    }
    // The game may change vSyncCount while running; the swap interval is set again only when it
    // differs from the last one applied.
    if (engine.time.vSyncCount != appliedVSync) {
      appliedVSync = engine.time.vSyncCount;
      window.SetVSync(appliedVSync);
    }
    if (options.paced && appliedVSync == 0 && engine.time.targetFrameRate > 0) {
      const auto frameBudget = std::chrono::duration<double>(1.0 / engine.time.targetFrameRate);
      // The wait is counted from the frame's start, so work is part of the budget: at 50 frames
      // per second, 5 ms of work leaves 15 ms of sleep. A frame over budget doesn't sleep.
      std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frameBudget));
    }
  }
  // The inspector holds on to the engine, window and context, so it goes while all three are still
  // there.
  inspector.reset();
  engine.RemoveSystem(renderer);
  // A picture asked for but never taken must not pass for a run that made it.
  for (const ScreenshotRequest& request : options.screenshots) {
    // Ten frames drawn are numbers 0 to 9: a request for 9 was reached, one for 10 is reported.
    if (request.frame < frame) continue;
    sf::Log::Error("No screenshot " + request.path + ": the run ended before frame " +
                   std::to_string(request.frame) + " (" + std::to_string(frame) +
                   " frames were drawn)");
    exitCode = 1;
  }
  return exitCode;
}

}  // namespace stickfall
