#include "game/ui/Palette.h"

#include "engine/assets/ColorNames.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace stickfall {
namespace {

bool FromShippedPalette(std::string_view name, glm::vec4& color) {
  // The palette's own colours are numbers: a name read while it loads finds nothing, rather
  // than loading it again from inside itself.
  static bool loading = false;
  if (loading || !sf::Engine::Exists()) return false;
  loading = true;
  const Palette* palette = sf::Engine::Get().resources.Load<Palette>(Palette::kPath);
  loading = false;
  const glm::vec4* found = palette != nullptr ? palette->Find(name) : nullptr;
  if (found == nullptr) return false;
  color = *found;
  return true;
}

}  // namespace

const glm::vec4* Palette::Find(std::string_view name) const {
  for (const Swatch& swatch : colors) {
    if (swatch.name == name) return &swatch.color;
  }
  return nullptr;
}

void Palette::UseForColorNames() { sf::content::SetColorNames(&FromShippedPalette); }

}  // namespace stickfall
