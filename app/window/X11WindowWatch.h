#pragma once

struct SDL_Window;

namespace stickfall {

// Something outside the game (the X server, a window manager, a kill tool) can destroy the
// window. Every request on it then fails, and Xlib's default handler ends the process with exit
// code 1. While watched, errors about the window are taken as "the window is gone" instead, so
// the frame loop can end as on a close request; every other X error still reaches the handler
// that was there before.
//
// A kill tool may also cut the whole connection to the X server (or the server may end). Xlib
// would then exit the process on the spot, and a write to the closed socket would end it with
// SIGPIPE before that; instead the connection counts as lost (Xlib leaves it dead, every later
// call on it returns at once), the window as gone, and the run ends through its normal quit.
//
// Kept apart from SdlWindow because the X headers' macros (None, Bool...) clash with the game's
// names. Does nothing on other video drivers.
namespace X11WindowWatch {
void Start(SDL_Window* window);
bool Gone();
bool ConnectionLost();
// Call after the window is destroyed and before SDL quits: destroying a window that is gone
// still raises errors about it, which SDL's shut-down would hand to Xlib's fatal handler.
void Stop();
}  // namespace X11WindowWatch

}  // namespace stickfall
