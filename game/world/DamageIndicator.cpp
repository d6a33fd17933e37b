/*
 * Builds a fixed pool of text labels under its own object and hands them out in rotation. Creation
 * fills the pool; each Show then looks up the colour, takes the label whose turn it is and passes
 * it the shared curves and speed, after which the label runs by itself. A failed setup leaves the
 * pool empty, and Show then only logs.
 */
#include "game/world/DamageIndicator.h"

#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/world/DamageTextScript.h"

namespace stickfall {

const char* DamageIndicator::ColorName(ColorType type) {
  switch (type) {
    case ColorType::White: return "White";
    case ColorType::Red: return "Red";
    case ColorType::Orange: return "Orange";
    case ColorType::Yellow: return "Yellow";
    case ColorType::Green: return "Green";
    case ColorType::Blue: return "Blue";
    case ColorType::Purple: return "Purple";
  }
  return "?";
}

void DamageIndicator::OnCreate() {
  scr = this;
  MakeLabels();
}

void DamageIndicator::OnEdited() {
  for (ColorClass& entry : colors) entry.n = ColorName(entry.colorType);
}

void DamageIndicator::MakeLabels() {
  damageTexts.clear();
  index = 0;
  if (count < 1) {
    sf::Log::Error("DamageIndicator: count is " + std::to_string(count) +
                   "; it must be at least 1, so no label is shown");
    return;
  }
  if (prefText == nullptr || prefText->root() == nullptr) {
    sf::Log::Error("DamageIndicator: prefText is not set, so no label is shown");
    return;
  }
  damageTexts.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    sf::SceneObject* label = prefText->Instantiate(&transform());
    auto* script = label->GetComponent<DamageTextScript>();
    if (script == nullptr) {
      // Labels made before the failure are dropped from the list too, so Show finds either the
      // full pool or none.
      sf::Log::Error("DamageIndicator: prefText has no DamageTextScript on its root");
      label->SetActive(false);
      damageTexts.clear();
      return;
    }
    // Init looks for a canvas among the parents, so it has to come after the label has been placed
    // under this object.
    script->Init();
    label->SetActive(false);
    damageTexts.emplace_back(script);
  }
}

void DamageIndicator::Show(const glm::vec3& position, std::string_view txt, ColorType color) {
  if (damageTexts.empty()) {
    if (!_reportedEmpty) {
      _reportedEmpty = true;
      sf::Log::Warning("DamageIndicator: no labels to show \"" + std::string(txt) + "\" with");
    }
    return;
  }
  const ColorClass* entry = nullptr;
  // The first entry of a colour wins; later duplicates are ignored.
  for (const ColorClass& candidate : colors) {
    if (candidate.colorType == color) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) {
    // One bit per colour type, so each missing colour is reported separately: Orange (2) uses the
    // bit of value 4.
    const uint32_t bit = 1u << static_cast<int>(color);
    if ((_reportedColors & bit) == 0) {
      _reportedColors |= bit;
      sf::Log::Warning(std::string("DamageIndicator: no colors entry for ") + ColorName(color) +
                       "; showing it in white");
    }
  }
  // With 10 labels, index 12 takes label 2.
  DamageTextScript* label =
      damageTexts[static_cast<size_t>(index) % damageTexts.size()].Get();
  ++index;
  // The index has already moved on, so a label that is gone costs one showing and the next call
  // tries the following label.
  if (label == nullptr) return;
  label->StartShow(position, txt, entry != nullptr ? entry->color : glm::vec4(1, 1, 1, 1),
                   moveCurve, scaleCurve, speed);
}

}  // namespace stickfall
