#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/input/Key.h"

namespace sf {

// One raw event as Input applies it: a pointer going down, moving or up (with its id and its
// position in screen pixels from the bottom-left corner), or a key going down or up.
struct InputEvent {
  enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
  Kind kind = Kind::PointerDown;
  Key key = Key::None;  // key events only
  int pointer = 0;      // pointer events only
  glm::vec2 position{0};

  bool IsPointer() const {
    return kind == Kind::PointerDown || kind == Kind::PointerMove || kind == Kind::PointerUp;
  }
};

}  // namespace sf
