/*
 * Reads and writes colours through one linear search by exact name, where the first match wins.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace sf {

const ColorProperty* Material::Find(std::string_view property) const {
  for (const ColorProperty& entry : colors) {
    if (entry.name == property) return &entry;
  }
  return nullptr;
}

Color Material::GetColor(std::string_view property) const {
  if (const ColorProperty* found = Find(property)) return found->value;
  Log::Warning("Material '" + name + "' has no colour '" + std::string(property) + "'");
  return Color::Clear();
}

void Material::SetColor(std::string_view property, const Color& value) {
  // The cast is allowed because this method is not const, so the entry found is not either.
  if (auto* found = const_cast<ColorProperty*>(Find(property))) {
    found->value = value;
    return;
  }
  // This may move the entries, so pointers from Find don't outlive it.
  colors.push_back({std::string(property), value});
}

}  // namespace sf
