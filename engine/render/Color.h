#pragma once

#include <glm/glm.hpp>

namespace sf {

// A linear colour, four floats. Channels are not clamped: values above 1 are bright (HDR)
// colours that the front end tone-maps.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1)
      : r(red), g(green), b(blue), a(alpha) {}
  explicit Color(const glm::vec4& v) : r(v.r), g(v.g), b(v.b), a(v.a) {}
  glm::vec4 vec4() const { return {r, g, b, a}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // Hue, saturation and value, each 0..1 (a hue of 1 is red again); alpha is 1. With hdr a
  // value above 1 gives channels above 1; without, every channel is clamped to 0..1.
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);
  // Per channel, alpha included; t clamped to 0..1.
  static Color Lerp(const Color& from, const Color& to, float t);

  bool operator==(const Color&) const = default;
};

}  // namespace sf
