#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace sf {
class Image;
}

namespace stickfall {

// Bakes a colour gradient into a texture one pixel high, makes the sprite covering it the image's
// sprite, and stores it as a PNG file in the data folder, under
// "StandardAssets/Internals/UI Gradient/Textures/<uniqueID>.png". An authoring aid: nothing in
// the game calls it.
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
  sf::Ref<sf::Image> img;
  // A new texture each bake, so a sprite made from an earlier one stays whole.
  std::shared_ptr<sf::Texture> backgroundTexture;
  Gradient gradient;
  // Names the stored file, so only letters, digits, '-' and '_' are taken.
  std::string uniqueID;
  bool setGradient = false;
  int quality = 100;  // the texture's width in pixels
  sf::Sprite sprite;  // the whole texture, pivot at its centre, 100 pixels per unit
  // The stored file of the last bake; empty when nothing was written.
  std::filesystem::path storedFile;

  static bool IsValidId(std::string_view id);
  void Refresh();
  void Create();
  void Init();

 private:
  void SetColor();
  bool WritePng() const;
};

}  // namespace stickfall
