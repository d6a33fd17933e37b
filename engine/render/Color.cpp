/*
 * Builds colours from hue, saturation and value by sixths of the hue circle, and blends two as
 * vectors.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"

namespace sf {

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  if (s == 0) {
    const float grey = hdr ? v : std::clamp(v, 0.0f, 1.0f);
    return {grey, grey, grey, 1};
  }
  const float sector = (h - std::floor(h)) * 6.0f;  // any hue wraps into 0..6
  // A tiny negative hue can round up to a sector of exactly 6; held at 5, f is 1 and q equals p,
  // which is still red.
  const int index = std::min(static_cast<int>(sector), 5);
  const float f = sector - static_cast<float>(index);
  const float p = v * (1 - s);
  const float q = v * (1 - s * f);
  const float t = v * (1 - s * (1 - f));
  Color c;
  // Hue 0.5 with s = v = 1 gives index 3, f = 0: (0, 1, 1), cyan.
  switch (index) {
    case 0: c = {v, t, p}; break;
    case 1: c = {q, v, p}; break;
    case 2: c = {p, v, t}; break;
    case 3: c = {p, q, v}; break;
    case 4: c = {t, p, v}; break;
    default: c = {v, p, q}; break;
  }
  if (!hdr) {
    c.r = std::clamp(c.r, 0.0f, 1.0f);
    c.g = std::clamp(c.g, 0.0f, 1.0f);
    c.b = std::clamp(c.b, 0.0f, 1.0f);
  }
  return c;
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
  return Color(Math::Lerp(from.vec4(), to.vec4(), t));
}

}  // namespace sf
