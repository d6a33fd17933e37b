/*
 * Answers colour and text size names met in content by looking them up in the shipped palette
 * asset. UseForColorNames installs two callbacks; each fetches the palette when a name is read,
 * searches its list and copies out the value. When there is no engine, no palette or no such name,
 * the callbacks return false and leave the caller's value untouched.
 */
#include "game/ui/Palette.h"

#include "engine/assets/ColorNames.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace stickfall {
namespace {

const Palette* ShippedPalette() {
  // The palette's own colours and sizes are numbers: a name read while it loads finds nothing,
  // rather than loading it again from inside itself.
  static bool loading = false;
  if (loading || !sf::Engine::Exists()) return nullptr;
  loading = true;
  const Palette* palette = sf::Engine::Get().resources.Load<Palette>(Palette::kPath);
  loading = false;
  return palette;
}

bool ColorFromShippedPalette(std::string_view name, glm::vec4& color) {
  const Palette* palette = ShippedPalette();
  const glm::vec4* found = palette != nullptr ? palette->Find(name) : nullptr;
  if (found == nullptr) return false;
  color = *found;
  return true;
}

bool SizeFromShippedPalette(std::string_view name, int& size) {
  const Palette* palette = ShippedPalette();
  const int* found = palette != nullptr ? palette->FindSize(name) : nullptr;
  if (found == nullptr) return false;
  size = *found;
  return true;
}

}  // namespace

// The first match wins. The pointer leads into the colors list, so it holds only until that list
// changes.
const glm::vec4* Palette::Find(std::string_view name) const {
  for (const Swatch& swatch : colors) {
    if (swatch.name == name) return &swatch.color;
  }
  return nullptr;
}

const int* Palette::FindSize(std::string_view name) const {
  for (const TextSize& step : sizes) {
    if (step.name == name) return &step.size;
  }
  return nullptr;
}

void Palette::UseForColorNames() {
  sf::content::SetColorNames(&ColorFromShippedPalette);
  sf::content::SetTextSizeNames(&SizeFromShippedPalette);
}

}  // namespace stickfall
