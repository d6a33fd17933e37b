#pragma once

#include <string>

#include "engine/services/ScreenRect.h"
#include "engine/ui/Graphic.h"

namespace sf {

enum class ImageType { Simple, Filled };
// Where a horizontally filled image starts filling from.
enum class FillOrigin { Left, Right };

// A coloured rectangle, optionally showing a sprite, optionally filled only partly (a loading or
// progress bar). The whole rectangle catches the pointer, however much of it is filled.
class Image : public Graphic {
 public:
  std::string sprite;  // resource path; empty draws the plain colour
  ImageType type = ImageType::Simple;
  FillOrigin fillOrigin = FillOrigin::Left;
  // 0..1; values outside are read as the nearest end.
  float fillAmount = 1.0f;

  // The part of the rectangle that is drawn, in local units.
  Rect DrawnRect() const;
};

}  // namespace sf
