#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace sf {

class Resources;

// A TrueType font's metrics, for laying out texts; the front end bakes glyphs from the same bytes.
// A size is the height of the font's em square in canvas units.
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // nullptr, with an error naming the file, when it cannot be read or is no TrueType font.
  static std::unique_ptr<Font> LoadFile(const std::filesystem::path& file);
  // The font at a resource path ("Fonts/DejaVuSans"): <assets>/<path>.ttf, else the system's
  // DejaVu folder (the game uses the DejaVu fonts without shipping copies). Cached in resources.
  static Font* Load(Resources& resources, const std::string& path);
  // DejaVu Sans, loaded once; what a text without a font uses. nullptr if the system lacks it.
  static const Font* Default();

  const std::string& name() const { return _name; }
  const std::vector<unsigned char>& bytes() const { return _bytes; }

  float Ascent(float size) const { return _ascent * Scale(size); }
  // Below the baseline: negative.
  float Descent(float size) const { return _descent * Scale(size); }
  // Baseline to baseline.
  float LineHeight(float size) const { return (_ascent - _descent + _lineGap) * Scale(size); }
  float Advance(char32_t codepoint, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  // Width of one line of UTF-8 text, with kerning.
  float MeasureWidth(std::string_view utf8, float size) const;

  // Reads one codepoint and moves `at` past it; malformed bytes read as U+FFFD, one byte each.
  static char32_t DecodeUtf8(std::string_view text, size_t& at);

 private:
  Font() = default;
  float Scale(float size) const { return size * _unitsToEm; }
  float AdvanceUnits(char32_t codepoint) const;

  std::string _name;
  std::vector<unsigned char> _bytes;
  std::unique_ptr<stbtt_fontinfo> _info;
  float _unitsToEm = 0;  // 1 / units per em
  float _ascent = 0, _descent = 0, _lineGap = 0;  // font units
  std::array<float, 128> _asciiAdvance{};          // font units, the common case cached
};

}  // namespace sf
