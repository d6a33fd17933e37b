#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sf {

class Canvas;
class RectTransform;

// Something a canvas draws in its RectTransform's rectangle: images and texts. Drawn, and hit by
// the pointer, in hierarchy order: a later element lies on top of an earlier one.
class Graphic : public Component {
 public:
  glm::vec4 color{1, 1, 1, 1};
  // Whether the pointer stops here: a catching element receives press, release and click and
  // hides everything behind it (other elements and 3D objects). Transparency does not matter.
  bool catchesPointer = true;

  RectTransform* rectTransform() const;
  // The canvas it is drawn on: the nearest one among its parents.
  Canvas* canvas() const;
};

}  // namespace sf
