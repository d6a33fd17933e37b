/*
 * Works out the drawn part of an image from its last laid-out rectangle.
 */
#include "engine/ui/Image.h"

#include "engine/core/MathUtil.h"
#include "engine/ui/RectTransform.h"

namespace sf {

Rect Image::DrawnRect() const {
  const RectTransform* rt = rectTransform();
  Rect drawn = rt != nullptr ? rt->rect() : Rect{};
  if (type != ImageType::Filled) return drawn;
  const float full = drawn.width;
  drawn.width = full * Math::Clamp01(fillAmount);
  // Keeps the right edge in place: width 200 at 0.25 draws 50, moved right by 150.
  if (fillOrigin == FillOrigin::Right) drawn.x += full - drawn.width;
  return drawn;
}

}  // namespace sf
