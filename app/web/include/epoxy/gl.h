#pragma once

// The browser build's GL: WebGL 2, which is OpenGL ES 3.0. The renderer is written against the
// calls both share, so it includes the desktop's loader header and gets these instead; no loader
// is needed, emscripten binds the functions itself.
#include <GLES3/gl3.h>
