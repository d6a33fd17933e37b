#pragma once

#include <string>

namespace stickfall {

// Where a run that wants a window can draw, decided before the window opens: a machine with no
// display at all would otherwise get SDL's offscreen driver and run on showing nothing.
struct DisplayCheck {
  enum class Outcome {
    Window,     // a display answers, or SDL_VIDEODRIVER names the driver to use
    Offscreen,  // no display, but screenshots are asked for: draw them offscreen
    Headless,   // no display and nothing to capture: play without a window
  };
  Outcome outcome = Outcome::Window;
  // One line for the player when the outcome is not a window: what is missing, and what happens.
  std::string message;

  // Reads DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER; when a display is named, tries to open it
  // (and leaves SDL set to use only that one, so a failure is never hidden by a fallback driver).
  // `playsItself`: a headless outcome lets the autopilot play, and the message says so.
  static DisplayCheck Run(bool screenshotsAsked, bool playsItself = false);
};

}  // namespace stickfall
