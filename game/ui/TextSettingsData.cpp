/*
 * Maps a text type to its style inside this asset, with nullptr for a value outside the enum too,
 * and has the framework reload its settings after an edit.
 */
#include "game/ui/TextSettingsData.h"

#include "game/framework/SA.h"

namespace stickfall {

const TextSettingsData::TextSettings* TextSettingsData::Style(TextType type) const {
  switch (type) {
    case TextType::t1: return &t1;
    case TextType::t2: return &t2;
    case TextType::t3: return &t3;
    case TextType::t4: return &t4;
    case TextType::b1: return &b1;
    case TextType::none: return nullptr;
  }
  return nullptr;
}

void TextSettingsData::OnEdited() { SA::Hide::LoadSettings(); }

}  // namespace stickfall
