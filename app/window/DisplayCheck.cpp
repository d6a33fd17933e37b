#include "app/window/DisplayCheck.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace stickfall {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

DisplayCheck DisplayCheck::Run(bool screenshotsAsked, bool playsItself) {
  DisplayCheck check;
  if (!Environment("SDL_VIDEODRIVER").empty()) return check;  // chosen by whoever started us

  const std::string x11 = Environment("DISPLAY");
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  std::string missing;
  if (x11.empty() && wayland.empty()) {
    missing = "No display found (DISPLAY is not set)";
  } else {
    // Only the drivers whose display is named: trying Wayland with nothing named prints an
    // unrelated complaint about XDG_RUNTIME_DIR, and with no driver named SDL would settle on
    // its offscreen one.
    const std::string drivers = !wayland.empty() && !x11.empty() ? "wayland,x11"
                                : !wayland.empty()               ? "wayland"
                                                                 : "x11";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      // The connection stays open for the window, whose SDL_Init reuses it (SDL_Quit at the
      // window's end closes both). Closing it here would leave a server with no client, and an X
      // server with no client resets: the window's own connection, a moment later, could land in
      // the reset and fail with "x11 not available" (seen with Xvfb under load).
      return check;
    }
    const std::string named = !x11.empty() ? "DISPLAY=" + x11 : "WAYLAND_DISPLAY=" + wayland;
    missing = "Cannot open the display " + named + " (" + SDL_GetError() + ")";
  }
  if (screenshotsAsked) {
    // Screenshots want real pictures: the offscreen driver draws through EGL with no screen.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    check.outcome = Outcome::Offscreen;
    check.message = missing + ": drawing offscreen for the screenshots.";
  } else {
    check.outcome = Outcome::Headless;
    check.message = missing + (playsItself ? ": nothing is drawn, so the game plays itself headless."
                                           : ": playing headless, nothing is drawn.");
  }
  return check;
}

}  // namespace stickfall
