/*
 * Opens one SDL window with an OpenGL context and turns SDL's event queue into calls on a
 * WindowEventSink. Open must succeed before the other methods are used, since they work on the
 * window and context it stores. In each frame the caller pumps events, draws, may read the picture
 * back, and then presents. Mouse and touch positions both leave here as drawable pixels from the
 * bottom-left, whatever units SDL reported them in. X11WindowWatch runs alongside from Open to the
 * destructor, so a window destroyed from outside ends the event pump just as a quit event does.
 */
#include "app/window/SdlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "app/window/ScreenViewport.h"
#include "app/window/X11WindowWatch.h"
#include "engine/core/Log.h"

namespace stickfall {
// Letters, digits and F1 to F12 are mapped by their distance from the first of their run, so
// sf::Key must keep each run unbroken and in the same order: SDLK_c is SDLK_a + 2 and gives Key::A
// + 2.
sf::Key KeyFromSdl(int keyCode) {
  using sf::Key;
  if (keyCode >= SDLK_a && keyCode <= SDLK_z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (keyCode - SDLK_a));
  }
  if (keyCode >= SDLK_0 && keyCode <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Num0) + (keyCode - SDLK_0));
  }
  if (keyCode >= SDLK_F1 && keyCode <= SDLK_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (keyCode - SDLK_F1));
  }
  // The other keys have no shared order and are matched singly; both Enter keys give Key::Return.
  switch (keyCode) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::None;
  }
}

// Also serves an Open that stopped half-way: a step that was never reached left its pointer null
// or its flag false, and is skipped here.
SdlWindow::~SdlWindow() {
  // Over a lost connection SDL's tear-down would wait for answers from the X server that can
  // never come (destroying the window waits for its unmap): the process is ending, and its
  // window, context and connection go with it.
  if (X11WindowWatch::ConnectionLost()) return;
  // The context goes before the window it was made for, and SDL itself last, because both calls
  // need it running.
  if (_context != nullptr) SDL_GL_DeleteContext(_context);
  if (_window != nullptr) SDL_DestroyWindow(_window);
  X11WindowWatch::Stop();
  if (_sdlStarted) SDL_Quit();
}

bool SdlWindow::Open(const WindowOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    sf::Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
    return false;
  }
  // Set only after SDL_Init succeeded, so the destructor calls SDL_Quit only for a start that
  // worked.
  _sdlStarted = true;
#ifdef __EMSCRIPTEN__
  // The browser's WebGL 2 is OpenGL ES 3.0, which has every call the renderer makes.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  // SDL reads these attributes while it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The mouse is the finger; touches are reported as touches, not as a second mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  glm::ivec2 size = options.size;
  if (options.fitSize.x > 0 && options.fitSize.y > 0 && options.fitFraction > 0) {
    // Whole-number division on each axis: a fitSize of 1080 x 2400 with fitFraction 2 opens a 540
    // x 1200 window, even on a desktop with less room.
    size = options.fitSize / options.fitFraction;
  } else if (options.fitSize.x > 0 && options.fitSize.y > 0) {
    SDL_Rect usable{0, 0, 1280, 800};
    // When the desktop's usable area can't be read or is empty, 1280 x 800 stands in for it; nine
    // tenths of that leaves 1152 x 720 for the window.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
      usable = {0, 0, 1280, 800};
    }
    // Leave room for the window's frame.
    size = WindowSizeForProfile(options.fitSize, {usable.w * 9 / 10, usable.h * 9 / 10});
  }
  // High-DPI lets the drawable have more pixels than the window has units, which is why PumpEvents
  // scales mouse positions and drawableSize asks for the GL size.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (_window == nullptr) {
    sf::Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
    return false;
  }
  _context = SDL_GL_CreateContext(_window);
  if (_context == nullptr) {
    sf::Log::Error(std::string("Cannot create the OpenGL context: ") + SDL_GetError());
    return false;
  }
  // The swap interval belongs to the current context, so this has to follow SDL_GL_CreateContext,
  // which makes the new one current.
  SetVSync(options.vSyncCount);
  X11WindowWatch::Start(_window);
  sf::Log::Info(std::string("Window on ") + videoDriver() + ", OpenGL " +
                reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " (" +
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")");
  return true;
}

// Any positive count means one swap per screen refresh; zero or less turns the wait off.
void SdlWindow::SetVSync(int vSyncCount) { SDL_GL_SetSwapInterval(vSyncCount > 0 ? 1 : 0); }

glm::ivec2 SdlWindow::drawableSize() const {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(_window, &width, &height);
  return {width, height};
}

// SDL gives null while no video driver is running; that becomes "none", as a std::string can't be
// built from null.
std::string SdlWindow::videoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "none";
}

// Drains the whole queue in one call. Each event goes to onEvent first and then, unless taken, to
// the callback for its kind; callbacks left empty are skipped.
bool SdlWindow::PumpEvents(const WindowEventSink& sink) {
  const glm::ivec2 drawable = drawableSize();
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
  // Window coordinates have their origin top-left and may be scaled against the drawable.
  const auto toScreen = [&](float x, float y) {
    const float sx = windowWidth > 0 ? static_cast<float>(drawable.x) / windowWidth : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(drawable.y) / windowHeight : 1.0f;
    return glm::vec2(x * sx, static_cast<float>(drawable.y) - y * sy);
  };
  const auto gone = [] {
    sf::Log::Info(X11WindowWatch::ConnectionLost()
                      ? "The connection to the display was lost; the game ends as on a close "
                        "request."
                      : "The window was destroyed from outside; the game ends as on a close "
                        "request.");
    return false;
  };
  // Checked before polling, so a window lost during the last frame delivers no more events.
  if (X11WindowWatch::Gone()) return gone();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const bool taken = sink.onEvent && sink.onEvent(event);
    // Quit and window events go on even when the overlay took them; otherwise it could block
    // closing or resizing.
    if (taken && event.type != SDL_QUIT && event.type != SDL_WINDOWEVENT) continue;
    switch (event.type) {
      case SDL_QUIT:
        return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Only the left button acts as the pointer; the others are dropped here.
        if (event.button.button == SDL_BUTTON_LEFT && sink.onPointerButton) {
          sink.onPointerButton(0, event.type == SDL_MOUSEBUTTONDOWN,
                               toScreen(static_cast<float>(event.button.x),
                                        static_cast<float>(event.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        if (sink.onPointerMove) {
          sink.onPointerMove(0, toScreen(static_cast<float>(event.motion.x),
                                         static_cast<float>(event.motion.y)));
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // Touch positions come normalised to the window.
        const glm::vec2 position(event.tfinger.x * drawable.x,
                                 (1.0f - event.tfinger.y) * drawable.y);
        const int pointerId = TouchPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (pointerId == 0) break;
        if (event.type == SDL_FINGERMOTION) {
          if (sink.onPointerMove) sink.onPointerMove(pointerId, position);
        } else {
          // The slot is freed only after TouchPointer has looked the finger up, so the release
          // still carries the number its press had.
          if (event.type == SDL_FINGERUP) _fingerDown[static_cast<size_t>(pointerId - 1)] = false;
          if (sink.onPointerButton) {
            sink.onPointerButton(pointerId, event.type == SDL_FINGERDOWN, position);
          }
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // A held key makes SDL send repeated key-downs; skipping them leaves one down and one up
        // per press.
        if (event.key.repeat == 0 && sink.onKey) {
          const sf::Key key = KeyFromSdl(event.key.keysym.sym);
          if (key != sf::Key::None) sink.onKey(key, event.type == SDL_KEYDOWN);
        }
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && sink.onResize) {
          // The size is asked for again because the event carries window units, while onResize
          // expects drawable pixels.
          sink.onResize(drawableSize());
        }
        break;
      default:
        break;
    }
  }
  // Handling the events can itself bring the error that marks the window as gone, so this is
  // checked once more before the caller draws.
  return X11WindowWatch::Gone() ? gone() : true;
}

// Number = slot index + 1, which keeps 0 free for "none". If fingers 7 and 9 go down they get 1
// and 2; when 7 lifts, the next finger gets 1 while 9 keeps 2.
int SdlWindow::TouchPointer(int64_t fingerId, bool down) {
  for (size_t i = 0; i < _fingers.size(); ++i) {
    // A lifted finger's id stays in _fingers, so an id counts only while its down flag is set.
    if (_fingerDown[i] && _fingers[i] == fingerId) return static_cast<int>(i) + 1;
  }
  if (!down) return 0;  // moved or lifted without being seen down: nothing to report
  for (size_t i = 0; i < _fingers.size(); ++i) {
    if (_fingerDown[i]) continue;
    _fingers[i] = fingerId;
    _fingerDown[i] = true;
    return static_cast<int>(i) + 1;
  }
  sf::Log::Warning("More than " + std::to_string(kMaxTouches) + " fingers at once; one ignored");
  return 0;
}

void SdlWindow::Present() { SDL_GL_SwapWindow(_window); }

// Call after drawing and before Present: the pixels come from the back buffer, whose contents are
// undefined once swapped.
bool SdlWindow::WriteScreenshot(const std::string& path) const {
  const glm::ivec2 size = drawableSize();
  std::vector<unsigned char> pixels(static_cast<size_t>(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom-up; PNG rows top-down.
  const int stride = size.x * 4;
  // Starting at the last row with a negative stride turns the picture over without a copy: for 2 x
  // 3 pixels the stride is 8, and rows are read from bytes 16, 8 and 0.
  const unsigned char* lastRow = pixels.data() + static_cast<size_t>(size.y - 1) * stride;
  if (stbi_write_png(path.c_str(), size.x, size.y, 4, lastRow, -stride) == 0) {
    sf::Log::Error("Cannot write the screenshot " + path);
    return false;
  }
  sf::Log::Info("Screenshot written: " + path);
  return true;
}

}  // namespace stickfall
