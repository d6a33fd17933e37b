#pragma once

#include <string>

#include "engine/services/ScreenRect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace sf {

// Sliced: the sprite's outer sliceBorder pixels keep their size at the corners and edges (a
// rounded button stays round at any width); only the middle stretches.
enum class ImageType { Simple, Filled, Sliced };
// Where a horizontally filled image starts filling from.
enum class FillOrigin { Left, Right };

// A coloured rectangle, optionally showing a sprite, optionally filled only partly (a loading or
// progress bar). The whole rectangle catches the pointer, however much of it is filled.
class Image : public Graphic {
 public:
  // An image file by resource path (what content sets: "Sprites/Coin" is
  // assets/Sprites/Coin.png) or a texture made at run time. The sprite's pixels are multiplied by
  // the colour, so a white sprite takes the colour and a black shadow stays black. No sprite, or
  // one that cannot be found: the plain colour.
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillOrigin fillOrigin = FillOrigin::Left;
  // 0..1; values outside are read as the nearest end.
  float fillAmount = 1.0f;
  // Sliced images: the border, in the sprite's pixels, on every side, and canvas units per sprite
  // pixel it is drawn at. A border wider than half the rectangle is narrowed to fit.
  float sliceBorder = 0.0f;
  float sliceScale = 1.0f;

  // The part of the rectangle that is drawn, in local units.
  Rect DrawnRect() const;

  // Content names a sprite by resource path; setting one replaces a texture sprite.
  std::string spritePath() const { return sprite.path; }
  void SetSpritePath(std::string path) {
    sprite = Sprite{};
    sprite.path = std::move(path);
  }
};

}  // namespace sf
