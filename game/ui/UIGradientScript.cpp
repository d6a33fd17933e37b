/*
 * Renders a gradient into a one-row texture, shows it on the image beside it and saves it as a
 * PNG. Create and Refresh both lead to Init, which makes sure there is an id and an image before
 * SetColor bakes the pixels and calls WritePng. The id decides the file name: Create keeps an
 * existing one and so writes to the same file again, while Refresh draws a new one and leaves the
 * earlier file in place.
 */
#include "game/ui/UIGradientScript.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <stb/stb_image_write.h>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/ui/RandomGenerator.h"

namespace stickfall {

// Keys must be in ascending time, since the first key at or after the given time ends the search.
// With keys at 0 and 0.5, time 0.25 gives t = 0.5, an even mix. Two keys at the same time make a
// hard step: that time itself takes the earlier key's colour.
glm::vec4 UIGradientScript::Gradient::Evaluate(float time) const {
  if (colorKeys.empty()) return glm::vec4(1);
  if (time <= colorKeys.front().time) return colorKeys.front().color;
  for (size_t i = 1; i < colorKeys.size(); ++i) {
    const GradientKey& from = colorKeys[i - 1];
    const GradientKey& to = colorKeys[i];
    if (time > to.time) continue;
    const float span = to.time - from.time;
    const float t = span > 0 ? (time - from.time) / span : 1.0f;
    return from.color + (to.color - from.color) * t;
  }
  return colorKeys.back().color;
}

bool UIGradientScript::IsValidId(std::string_view id) {
  if (id.empty()) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

void UIGradientScript::Refresh() {
  uniqueID.clear();
  Init();
}

void UIGradientScript::Create() {
  sf::Log::Info("Create");
  Init();
}

void UIGradientScript::Init() {
  if (uniqueID.empty()) uniqueID = RandomGenerator::GenerateRandomKey(kRandomIdLength);
  img = GetComponent<sf::Image>();
  if (!img) {
    sf::Log::Error("SA: UIGradientScript: No image found");
    return;
  }
  SetColor();
}

void UIGradientScript::SetColor() {
  sf::Log::Info("SetColor");
  const int width = std::max(1, quality);
  backgroundTexture = std::make_shared<sf::Texture>();
  backgroundTexture->width = width;
  backgroundTexture->height = 1;
  backgroundTexture->wrapMode = sf::TextureWrapMode::Clamp;
  backgroundTexture->filterMode = sf::FilterMode::Trilinear;
  backgroundTexture->rgba.assign(static_cast<size_t>(width) * 4, 0);
  for (int i = 0; i < width; ++i) {
    // Each pixel samples its left edge: at width 100 the samples run from 0 to 0.99.
    const float at = std::clamp(static_cast<float>(i) / static_cast<float>(width), 0.0f, 1.0f);
    const glm::vec4 color = glm::clamp(gradient.Evaluate(at), glm::vec4(0), glm::vec4(1));
    for (int channel = 0; channel < 4; ++channel) {
      backgroundTexture->rgba[static_cast<size_t>(i) * 4 + static_cast<size_t>(channel)] =
          static_cast<uint8_t>(std::lround(color[channel] * 255.0f));
    }
  }
  sprite = sf::Sprite::Whole(backgroundTexture, {0.5f, 0.5f}, 100);
  img->sprite = sprite;
  // Cleared first, so a failed write does not leave the path of an earlier bake. The image already
  // has its new sprite by then.
  storedFile.clear();
  if (WritePng()) storedFile = sf::DataFolder::Path() / kTextureFolder / (uniqueID + ".png");
}

bool UIGradientScript::WritePng() const {
  // The id becomes a file name: anything but a plain name could leave the texture folder.
  if (!IsValidId(uniqueID)) {
    sf::Log::Error("SA: UIGradientScript: uniqueID \"" + uniqueID +
                   "\" may hold only letters, digits, '-' and '_'; no texture was written");
    return false;
  }
  const std::filesystem::path folder = sf::DataFolder::Path() / kTextureFolder;
  std::error_code error;
  // With an error code this overload reports failure without throwing; a folder that could not be
  // made shows up as a failed write below.
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / (uniqueID + ".png");
  const sf::Texture& texture = *backgroundTexture;
  // Four bytes per pixel, so a row takes width * 4 bytes. A result of 0 means failure.
  const int written = stbi_write_png(file.c_str(), texture.width, texture.height, 4,
                                     texture.rgba.data(), texture.width * 4);
  if (written == 0) {
    sf::Log::Error("SA: UIGradientScript: could not write " + file.string());
    return false;
  }
  return true;
}

}  // namespace stickfall
