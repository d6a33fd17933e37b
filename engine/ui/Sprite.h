#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/services/ScreenRect.h"

namespace sf {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };

// Pixels made while the game runs (a baked gradient), as opposed to an image file in the content.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // row by row from the bottom, 4 bytes a pixel
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  FilterMode filterMode = FilterMode::Bilinear;
};

// What an image shows: an image file named by resource path, or a part of a texture made at run
// time, which no path can name. Copies share the texture. Empty: the image draws its plain colour.
struct Sprite {
  std::string path;
  std::shared_ptr<const Texture> texture;
  Rect rect;                    // the part of the texture, in its pixels
  glm::vec2 pivot{0.5f, 0.5f};  // 0..1 across the rect
  float pixelsPerUnit = 100;

  // A sprite over a rectangle of a texture made at run time.
  static Sprite Create(std::shared_ptr<const Texture> texture, const Rect& rect,
                       glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
  // A sprite covering the whole texture.
  static Sprite Whole(std::shared_ptr<const Texture> texture, glm::vec2 pivot = {0.5f, 0.5f},
                      float pixelsPerUnit = 100);
  bool empty() const { return path.empty() && texture == nullptr; }
};

}  // namespace sf
