#include "app/window/X11WindowWatch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <csignal>

namespace stickfall::X11WindowWatch {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

Display* display = nullptr;
XID watched = 0;
bool gone = false;
bool lost = false;
XErrorHandler previous = nullptr;

int OnError(Display* from, XErrorEvent* error) {
  if (watched != 0 && error->resourceid == watched) {
    gone = true;
    return 0;
  }
  return previous != nullptr ? previous(from, error) : 0;
}

// Called by Xlib once the connection is broken. Returning from here alone would still exit: the
// exit handler below is what keeps the process alive.
int OnConnectionLost(Display*) {
  lost = true;
  gone = true;
  return 0;
}

void KeepRunning(Display*, void*) {}

}  // namespace

void Start(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  display = info.info.x11.display;
  watched = info.info.x11.window;
  gone = false;
  lost = false;
  previous = XSetErrorHandler(OnError);
  // A write to a connection the server has closed raises SIGPIPE, whose default ends the
  // process before Xlib can see the broken connection; ignored, the write fails and Xlib does.
  std::signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(OnConnectionLost);
  XSetIOErrorExitHandler(display, KeepRunning, nullptr);
}

bool Gone() { return gone; }
bool ConnectionLost() { return lost; }

void Stop() {
  if (watched == 0) return;
  // The answers to the last requests on the window arrive while watched; a lost connection has
  // none to give.
  if (!lost) XSync(display, False);
  XSetErrorHandler(previous);
  watched = 0;
}
#else
void Start(SDL_Window*) {}
bool Gone() { return false; }
bool ConnectionLost() { return false; }
void Stop() {}
#endif

}  // namespace stickfall::X11WindowWatch
