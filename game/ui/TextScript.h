#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/TextSettingsData.h"

namespace sf {
class Text;
}

namespace stickfall {

// Gives the text of its object one of the game's text styles: the style's font, the designed
// size times the font's factor, and its shadow and outline with distances that grow with the
// size in use. Applied at creation, on every enabling and when its values are edited.
class TextScript : public sf::Component {
 public:
  // Effect distances in a style are given for this font size.
  static constexpr float kEffectReferenceSize = 36.0f;

  int realFontSize = 18;  // the designed size, before the style's factor
  TextType textType = TextType::none;

  // Takes the text's current size as the designed one (a designer adding the component).
  void Reset();
  void Init();

  void OnCreate() override { Init(); }
  void OnEnable() override { Init(); }
  void OnEdited() override { Init(); }

 private:
  const TextSettingsData::TextSettings* GetTextType() const;
  void SetRealFontSize();
  void SetFont(const TextSettingsData::TextSettings& style);
  void CalculateFontSize(const TextSettingsData::TextSettings& style);
  void SetEffect(const TextSettingsData::TextSettings& style);
  void SetShadow(const TextSettingsData::TextSettings& style);
  void SetOutline(const TextSettingsData::TextSettings& style);
  float CalculateEffectDistance() const;

  sf::Ref<sf::Text> text;
};

}  // namespace stickfall
