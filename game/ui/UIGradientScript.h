#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Image;
}

namespace stickfall {

// Bakes a colour gradient into a texture one pixel high for its image, and stores it as a PNG
// file in the data folder, under "StandardAssets/Internals/UI Gradient/Textures/<uniqueID>.png".
// An authoring aid: nothing in the game calls it.
class UIGradientScript : public sf::Component {
 public:
  static constexpr const char* kTextureFolder = "StandardAssets/Internals/UI Gradient/Textures";
  static constexpr int kRandomIdLength = 6;

  struct GradientKey {
    float time = 0;
    glm::vec4 color{1};
  };
  // Colours between keys blend linearly; before the first and after the last key the end
  // colours hold. No keys give white.
  struct Gradient {
    std::vector<GradientKey> colorKeys;
    glm::vec4 Evaluate(float time) const;
  };
  struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // row by row, 4 bytes a pixel
  };

  sf::Ref<sf::Image> img;
  Texture backgroundTexture;
  Gradient gradient;
  // Names the stored file, so only letters, digits, '-' and '_' are taken.
  std::string uniqueID;
  bool setGradient = false;
  int quality = 100;  // the texture's width in pixels
  // The stored file of the last bake; empty when nothing was written.
  std::filesystem::path sprite;

  static bool IsValidId(std::string_view id);
  void Refresh();
  void Create();
  void Init();

 private:
  void SetColor();
  bool WritePng() const;
};

}  // namespace stickfall
