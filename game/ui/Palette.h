#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/SettingsAsset.h"

namespace stickfall {

// The interface's colours by name, one asset (assets/UI/Palette.json) that the panels' content
// refers to: a colour field written as a name ("color": "Go Green") takes that colour when its
// file is read. An edited palette shows in files read after the edit (a restart, or a save of the
// file that uses the colour).
class Palette : public sf::SettingsAsset {
 public:
  struct Swatch {
    std::string name;
    glm::vec4 color{1, 1, 1, 1};
  };

  static constexpr const char* kPath = "UI/Palette";

  std::vector<Swatch> colors;

  // nullptr when the palette has no colour of that name.
  const glm::vec4* Find(std::string_view name) const;

  // Makes colour fields read their names from the shipped palette (loaded the first time a
  // name is read).
  static void UseForColorNames();
};

}  // namespace stickfall
