#include "app/window/X11WindowWatch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace stickfall::X11WindowWatch {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

Display* display = nullptr;
XID watched = 0;
bool gone = false;
XErrorHandler previous = nullptr;

int OnError(Display* from, XErrorEvent* error) {
  if (watched != 0 && error->resourceid == watched) {
    gone = true;
    return 0;
  }
  return previous != nullptr ? previous(from, error) : 0;
}

}  // namespace

void Start(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  display = info.info.x11.display;
  watched = info.info.x11.window;
  gone = false;
  previous = XSetErrorHandler(OnError);
}

bool Gone() { return gone; }

void Stop() {
  if (watched == 0) return;
  XSync(display, False);  // the answers to the last requests on the window arrive while watched
  XSetErrorHandler(previous);
  watched = 0;
}
#else
void Start(SDL_Window*) {}
bool Gone() { return false; }
void Stop() {}
#endif

}  // namespace stickfall::X11WindowWatch
