#pragma once

#include <array>
#include <memory>
#include <vector>

namespace sf {
class Font;
}

namespace stickfall {

// One glyph in the atlas: its texture rectangle and, in pixels at the baking size, its box from
// the pen position on the baseline (y up).
struct AtlasGlyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float left = 0, top = 0, width = 0, height = 0;
  bool drawn = false;  // false for spaces: nothing to draw, only the advance
};

// Text glyphs as signed distance fields in one texture, so one bake serves every text size
// crisply. Each font's glyphs (printable ASCII, Latin-1 and a few symbols) are baked once, the
// first time a text of that font is drawn; codepoints outside the set draw as "?". When the
// atlas is full a font's remaining glyphs are left out, logged once.
class FontAtlas {
 public:
  static constexpr int kTextureSize = 1024;
  static constexpr float kBakePixels = 32.0f;  // em height the fields are made at
  static constexpr int kPadding = 4;            // field reach around each glyph, pixels

  class GlyphSet {
   public:
    const sf::Font* font = nullptr;
    // The glyph for a codepoint, "?" when it was not baked; nullptr if neither exists.
    const AtlasGlyph* Find(char32_t codepoint) const;

   private:
    friend class FontAtlas;
    std::array<AtlasGlyph, 256> _latin{};
    std::vector<std::pair<char32_t, AtlasGlyph>> _extra;
  };

  FontAtlas() = default;
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  bool Init();
  unsigned texture() const { return _texture; }
  const GlyphSet& Glyphs(const sf::Font& font);

 private:
  bool Pack(int width, int height, int& x, int& y);

  unsigned _texture = 0;
  std::vector<std::unique_ptr<GlyphSet>> _sets;
  int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
  bool _fullReported = false;
};

}  // namespace stickfall
