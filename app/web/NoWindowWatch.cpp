// The browser build's stand-in for the X11 window watch: a canvas cannot be destroyed from
// outside the page, and there is no X connection to lose.
#include "app/window/X11WindowWatch.h"

namespace stickfall::X11WindowWatch {

void Start(SDL_Window*) {}
bool Gone() { return false; }
bool ConnectionLost() { return false; }
void Stop() {}

}  // namespace stickfall::X11WindowWatch
