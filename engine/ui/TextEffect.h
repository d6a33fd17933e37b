#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sf {

// A copy of the text drawn behind it, offset by effectDistance (canvas units) in effectColor.
// The component's enabled switch turns it on and off. Shadow and Outline are separate types, so
// looking one up never finds the other.
class TextEffect : public Component {
 public:
  glm::vec2 effectDistance{1.0f, -1.0f};
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
};

}  // namespace sf
