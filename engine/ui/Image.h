#pragma once

#include <string>

#include "engine/services/ScreenRect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace sf {

enum class ImageType { Simple, Filled };
// Where a horizontally filled image starts filling from.
enum class FillOrigin { Left, Right };

// A coloured rectangle, optionally showing a sprite, optionally filled only partly (a loading or
// progress bar). The whole rectangle catches the pointer, however much of it is filled.
class Image : public Graphic {
 public:
  // An image file by resource path (what content sets) or a texture made at run time. The
  // renderer draws an image with a sprite as its colour for now.
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillOrigin fillOrigin = FillOrigin::Left;
  // 0..1; values outside are read as the nearest end.
  float fillAmount = 1.0f;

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
