#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace sf {

struct ColorProperty {
  std::string name;
  Color value;
};

// How a surface looks: a named record of colour properties ("_BaseColor" is the main colour).
// Materials are shared: every renderer that points at one shows a change made to it. To change
// one renderer alone, change that renderer's own copy (Renderer::material()).
class Material {
 public:
  static constexpr std::string_view kBaseColor = "_BaseColor";

  std::string name;
  std::vector<ColorProperty> colors;

  bool HasColor(std::string_view property) const { return Find(property) != nullptr; }
  // A missing property is reported (with the material's name) and reads as clear black.
  Color GetColor(std::string_view property) const;
  // Adds the property when it is missing.
  void SetColor(std::string_view property, const Color& value);

  Color color() const { return GetColor(kBaseColor); }
  void SetColor(const Color& value) { SetColor(kBaseColor, value); }

 private:
  const ColorProperty* Find(std::string_view property) const;
};

}  // namespace sf
