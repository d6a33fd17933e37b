#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/Key.h"

struct SDL_Window;
union SDL_Event;

namespace stickfall {

// What the window reports to the game, already in the engine's terms: pointer positions are
// pixels from the bottom-left corner of the drawable area.
struct WindowEventSink {
  // Sees every event first (an overlay over the game); true when it took the event, which then
  // reaches nothing below. Quitting and resizing are never taken.
  std::function<bool(const SDL_Event& event)> onEvent;
  // pointerId 0 is the mouse; a touch takes the lowest free number from 1 while it is down.
  std::function<void(int pointerId, bool down, glm::vec2 position)> onPointerButton;
  std::function<void(int pointerId, glm::vec2 position)> onPointerMove;
  // Keys the game knows; others are not reported.
  std::function<void(sf::Key key, bool down)> onKey;
  std::function<void(glm::ivec2 size)> onResize;
};

struct WindowOptions {
  std::string title = "Stickfall";
  glm::ivec2 size{405, 720};
  // When set, the window takes this aspect instead, as large as the desktop has room for and
  // never larger than this (a phone profile's screen).
  glm::ivec2 fitSize{0};
  // With fitSize: the window is exactly fitSize / fitFraction whatever the desktop's room, so a
  // picture of it has the phone's own shape, each of its pixels a whole number of the phone's.
  int fitFraction = 0;
  bool resizable = true;
  int vSyncCount = 1;
};

// The SDL2 window with its OpenGL 3.3 core context. Without a display, SDL's offscreen driver
// (SDL_VIDEODRIVER=offscreen) gives a context through EGL, so the renderer and screenshots work
// on a machine with no screen at all.
// The game's key for an SDL key code; Key::None for keys the game does not read.
sf::Key KeyFromSdl(int keyCode);

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False, with the reason logged, when no window or context could be made.
  bool Open(const WindowOptions& options);
  // Delivers pending events; false once the player closed the window.
  bool PumpEvents(const WindowEventSink& sink);
  void SetVSync(int vSyncCount);
  void Present();
  glm::ivec2 drawableSize() const;
  SDL_Window* sdlWindow() const { return _window; }
  void* glContext() const { return _context; }
  // Which SDL video driver is in use ("x11", "wayland", "offscreen"...).
  std::string videoDriver() const;
  // Reads the drawn frame and writes it as a PNG; false with a logged reason on failure.
  bool WriteScreenshot(const std::string& path) const;

 private:
  // Pointer id for a touch: the finger's number (1 and up) while it is down, 0 when none. SDL's
  // finger ids are arbitrary 64-bit values (large, negative, or growing with every touch on
  // some systems), so each finger down takes the lowest free number instead.
  int TouchPointer(int64_t fingerId, bool down);

  static constexpr int kMaxTouches = 10;
  std::array<int64_t, kMaxTouches> _fingers{};
  std::array<bool, kMaxTouches> _fingerDown{};
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _sdlStarted = false;
};

}  // namespace stickfall
