/*
 * Applies a shared text style to the text component beside it. Init is the one path for creation,
 * enabling and editing: it finds the text, restores the designed size, looks the style up in the
 * loaded settings, then sets font, size and effects in that order. It can run repeatedly without
 * the size drifting, because each run starts from realFontSize and not from the text's current
 * size.
 */
#include "game/ui/TextScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/framework/SA.h"

namespace stickfall {
namespace {

const char* TextTypeName(TextType type) {
  switch (type) {
    case TextType::none: return "none";
    case TextType::t1: return "t1";
    case TextType::t2: return "t2";
    case TextType::t3: return "t3";
    case TextType::t4: return "t4";
    case TextType::b1: return "b1";
  }
  return "?";
}

template <class Effect>
void ApplyEffect(sf::SceneObject& object, bool on, const glm::vec2& distance, const glm::vec4& color) {
  Effect* effect = object.GetComponent<Effect>();
  // The effect component is added even when the style has it off, then disabled; its distance and
  // colour are stored either way.
  if (effect == nullptr) effect = object.AddComponent<Effect>();
  effect->SetEnabled(on);
  effect->effectDistance = distance;
  effect->effectColor = color;
}

}  // namespace

void TextScript::Reset() {
  text = GetComponent<sf::Text>();
  if (text) realFontSize = text->fontSize;
}

void TextScript::Init() {
  text = GetComponent<sf::Text>();
  if (!text) return;
  // Done before the style checks, so a text with no style, or with an incomplete one, still shows
  // at its designed size.
  SetRealFontSize();
  const TextSettingsData::TextSettings* style = GetTextType();
  if (style == nullptr) {
    // A text of type none has no style by choice, so only a missing style for another type is
    // logged.
    if (textType != TextType::none) sf::Log::Error("TextSettings null");
    return;
  }
  const std::string name = TextTypeName(textType);
  if (style->fontSettings == nullptr) {
    sf::Log::Error("textSettings " + name + " FontSettings null");
    return;
  }
  if (style->fontSettings->font == nullptr) {
    sf::Log::Error("textSettings " + name + " FontSettings Font null");
    return;
  }
  SetFont(*style);
  CalculateFontSize(*style);
  // Effects come after the size because their distances are worked out from it. For b1 the step is
  // skipped, leaving effect components already on the object as they are.
  if (textType != TextType::b1) SetEffect(*style);
}

void TextScript::SetRealFontSize() { text->fontSize = realFontSize; }

const TextSettingsData::TextSettings* TextScript::GetTextType() const {
  if (SA::TextSettingsData == nullptr) return nullptr;
  return SA::TextSettingsData->Style(textType);
}

void TextScript::SetFont(const TextSettingsData::TextSettings& style) {
  text->font = style.fontSettings->font;
}

void TextScript::CalculateFontSize(const TextSettingsData::TextSettings& style) {
  // The cast drops the fraction: a designed size of 18 with a factor of 1.25 gives 22.5, stored as
  // 22.
  text->fontSize = static_cast<int>(style.fontSettings->fontScaleSize * static_cast<float>(realFontSize));
}

void TextScript::SetEffect(const TextSettingsData::TextSettings& style) {
  SetShadow(style);
  SetOutline(style);
}

void TextScript::SetShadow(const TextSettingsData::TextSettings& style) {
  ApplyEffect<sf::Shadow>(gameObject(), style.shadow,
                          style.shadowEffectDistance * CalculateEffectDistance(),
                          style.shadowEffectColor);
}

void TextScript::SetOutline(const TextSettingsData::TextSettings& style) {
  ApplyEffect<sf::Outline>(gameObject(), style.outline,
                           style.outlineEffectDistance * CalculateEffectDistance(),
                           style.outlineEffectColor);
}

float TextScript::CalculateEffectDistance() const {
  // Best fit chooses its size by laying the text out in its rectangle. A text styled at creation,
  // before its canvas was first laid out, has a rectangle with no area: no size has been chosen
  // yet (asking would give the smallest), so the size just set is the one in use.
  const sf::RectTransform* rect = text->rectTransform();
  const bool laidOut = rect != nullptr && rect->rect().width > 0 && rect->rect().height > 0;
  const int size = text->resizeTextForBestFit && laidOut ? text->fontSizeUsed() : text->fontSize;
  // A size of 18 gives 0.5, so a style distance of (2, 2) becomes (1, 1); at size 72 it would be
  // (4, 4).
  return static_cast<float>(size) / kEffectReferenceSize;
}

}  // namespace stickfall
