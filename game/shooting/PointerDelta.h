#pragma once

#include <glm/glm.hpp>

namespace stickfall {

// The pointer's movement of this frame scaled to the reference screen (pixels x mulX x sens), 0 in
// the frame of the press and while nothing is held: what the marker is dragged by.
struct PointerDelta {
  static glm::vec2 Current();
};

}  // namespace stickfall
