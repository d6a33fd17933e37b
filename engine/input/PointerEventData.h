#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace sf {

// What a pointer handler is told. Positions are screen pixels from the bottom-left corner.
struct PointerEventData {
  int pointerId = 0;
  bool primary = false;
  glm::vec2 position{0};
  // Movement since the last frame.
  glm::vec2 delta{0};
  glm::vec2 pressPosition{0};
  // The object that received the press (interface), or that is being dragged (3D); empty when
  // none or when it was destroyed.
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> pointerDrag;
  // For drag events: where the ray from the main camera through `position` met the object under
  // the pointer, and that object (the dragged object itself while it lies under the finger).
  Ref<SceneObject> pointerCurrent;
  glm::vec3 worldPosition{0};
};

}  // namespace sf
