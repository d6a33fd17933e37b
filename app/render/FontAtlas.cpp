/*
 * Bakes each font's glyphs as distance fields into one shared single-channel texture and answers
 * lookups by codepoint. Init makes the texture and must run before Glyphs, which bakes a font on
 * its first request and needs the GL context then. Fonts share the same shelves and no space is
 * given back, so a font baked late gets what the earlier ones left.
 */
#include "app/render/FontAtlas.h"

#include <epoxy/gl.h>
#include <stb/stb_truetype.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace stickfall {
namespace {

constexpr char32_t kExtraCodepoints[] = {0x2022, 0x2026, 0x2013, 0x2014, 0x2018,
                                         0x2019, 0x201C, 0x201D, 0x20AC, 0x2605};

}  // namespace

// Spaces are returned although they are not drawn, so that they do not turn into "?"; callers have
// to test `drawn` before using the rectangle.
const AtlasGlyph* FontAtlas::GlyphSet::Find(char32_t codepoint) const {
  if (codepoint < _latin.size()) {
    const AtlasGlyph& glyph = _latin[codepoint];
    if (glyph.drawn || codepoint == U' ' || codepoint == 0xA0) return &glyph;
  } else {
    for (const auto& [cp, glyph] : _extra) {
      if (cp == codepoint) return &glyph;
    }
  }
  return _latin['?'].drawn ? &_latin['?'] : nullptr;
}

FontAtlas::~FontAtlas() {
  if (_texture != 0) glDeleteTextures(1, &_texture);
}

bool FontAtlas::Init() {
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  std::vector<unsigned char> empty(static_cast<size_t>(kTextureSize) * kTextureSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kTextureSize, kTextureSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               empty.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Fills shelves from left to right: at _shelfX 1000 a glyph 30 wide would end at 1030, past 1024,
// so it starts a new shelf below the tallest glyph of the old one. The spare texel between
// neighbours keeps linear filtering from mixing them.
bool FontAtlas::Pack(int width, int height, int& x, int& y) {
  if (_shelfX + width > kTextureSize) {
    _shelfX = 0;
    _shelfY += _shelfHeight + 1;
    _shelfHeight = 0;
  }
  if (_shelfY + height > kTextureSize) return false;
  x = _shelfX;
  y = _shelfY;
  _shelfX += width + 1;
  if (height > _shelfHeight) _shelfHeight = height;
  return true;
}

// Sets are matched by the font's address and held by pointer, so a returned reference stays valid
// when _sets grows.
const FontAtlas::GlyphSet& FontAtlas::Glyphs(const sf::Font& font) {
  for (const auto& set : _sets) {
    if (set->font == &font) return *set;
  }
  auto set = std::make_unique<GlyphSet>();
  set->font = &font;
  stbtt_fontinfo info;
  const unsigned char* data = font.bytes().data();
  if (stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)) == 0) {
    sf::Log::Error("Renderer: cannot read the glyphs of font " + font.name());
    // The empty set is kept, so an unreadable font is reported once and not parsed again.
    _sets.push_back(std::move(set));
    return *_sets.back();
  }
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakePixels);
  const auto bake = [&](char32_t codepoint, AtlasGlyph& glyph) {
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint)) == 0) return false;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    // The outline has value 128 and each pixel of distance changes it by 128 / 4 = 32: two pixels
    // outside reads 64, four reads 0.
    unsigned char* field =
        stbtt_GetCodepointSDF(&info, scale, static_cast<int>(codepoint), kPadding, 128,
                              128.0f / kPadding, &width, &height, &xoff, &yoff);
    if (field == nullptr) return true;  // a space: known, nothing to draw
    int x = 0, y = 0;
    const bool packed = Pack(width, height, x, y);
    if (packed) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, field);
      const float texel = 1.0f / kTextureSize;
      // stb measures yoff downwards from the baseline; negated, -24 becomes a top 24 above it.
      glyph = {x * texel, y * texel, (x + width) * texel, (y + height) * texel,
               static_cast<float>(xoff), static_cast<float>(-yoff), static_cast<float>(width),
               static_cast<float>(height), true};
    } else if (!_fullReported) {
      _fullReported = true;
      sf::Log::Error("Renderer: the glyph atlas is full; some glyphs of " + font.name() +
                     " will draw as nothing");
    }
    stbtt_FreeSDF(field, nullptr);
    return packed;
  };
  glBindTexture(GL_TEXTURE_2D, _texture);
  // Field rows are packed without padding; at the default alignment of 4, a row 13 wide would be
  // read as 16 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (char32_t cp = 32; cp < 256; ++cp) {
    if (cp >= 127 && cp < 160) continue;
    bake(cp, set->_latin[cp]);
  }
  for (char32_t cp : kExtraCodepoints) {
    AtlasGlyph glyph;
    if (bake(cp, glyph) && glyph.drawn) set->_extra.emplace_back(cp, glyph);
  }
  _sets.push_back(std::move(set));
  return *_sets.back();
}

}  // namespace stickfall
