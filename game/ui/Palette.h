#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/SettingsAsset.h"

namespace stickfall {

// The interface's colours and its type scale by name, one asset (assets/UI/Palette.json) that the
// panels' content refers to: a colour field written as a name ("color": "Go Green") takes that
// colour, and a text size written as a name ("fontSize": "Body") that size, when its file is read.
// An edited palette shows in files read after the edit (a restart, or a save of the file that
// uses the name).
class Palette : public sf::SettingsAsset {
 public:
  struct Swatch {
    std::string name;
    glm::vec4 color{1, 1, 1, 1};
  };

  // One step of the type scale: a size in pixels of the screen the panels are laid out on.
  struct TextSize {
    std::string name;
    int size = 14;
  };

  static constexpr const char* kPath = "UI/Palette";

  std::vector<Swatch> colors;
  std::vector<TextSize> sizes;

  // nullptr when the palette has no colour of that name.
  const glm::vec4* Find(std::string_view name) const;
  // nullptr when the type scale has no size of that name.
  const int* FindSize(std::string_view name) const;

  // Makes colour fields and text sizes read their names from the shipped palette (loaded the
  // first time a name is read).
  static void UseForColorNames();
};

}  // namespace stickfall
