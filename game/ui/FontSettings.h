#pragma once

#include "engine/assets/SettingsAsset.h"

namespace sf {
class Font;
}

namespace stickfall {

// A text style's font and the factor applied to every designed font size that uses it.
class FontSettings : public sf::SettingsAsset {
 public:
  const sf::Font* font = nullptr;
  float fontScaleSize = 1.0f;
};

}  // namespace stickfall
