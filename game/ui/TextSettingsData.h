#pragma once

#include <glm/glm.hpp>

#include "engine/assets/SettingsAsset.h"
#include "game/ui/FontSettings.h"

namespace stickfall {

// Which style a text uses. b1 takes font and size only, never its outline or shadow.
enum class TextType { none = 0, t1 = 1, t2 = 2, t3 = 3, t4 = 4, b1 = 5 };

// The game's five text styles. Effect distances are given for a font size of 36 and grow with
// the size in use.
class TextSettingsData : public sf::SettingsAsset {
 public:
  struct TextSettings {
    FontSettings* fontSettings = nullptr;
    bool outline = false;
    glm::vec2 outlineEffectDistance{2, 2};
    glm::vec4 outlineEffectColor{0, 0, 0, 1};
    bool shadow = false;
    glm::vec2 shadowEffectDistance{0, -5};
    glm::vec4 shadowEffectColor{0, 0, 0, 1};
  };

  TextSettings t1;
  TextSettings t2;
  TextSettings t3;
  TextSettings t4;
  TextSettings b1;

  // The style a text type names; nullptr for none.
  const TextSettings* Style(TextType type) const;
  // Edited styles take effect at once: the framework loads its settings again.
  void OnEdited() override;
};

}  // namespace stickfall
