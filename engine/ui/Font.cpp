/*
 * Reads a TrueType file into memory, checks its table directory and measures text through
 * stb_truetype. Load registers a loader that ends in LoadFile, and Default calls LoadFile
 * directly. Widths are summed in the font's own units and multiplied by Scale(size) at the end.
 * The stb font data points into _bytes, so those bytes must stay unchanged and in place for the
 * font's lifetime.
 */
#include "engine/ui/Font.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sf {

namespace {

const std::filesystem::path kSystemFonts = "/usr/share/fonts/truetype/dejavu";

// Most significant byte first: 0x01 0x02 gives 258. There is no bounds check here; TablesInside
// tests the range before it calls.
uint32_t BigEndian(const std::vector<unsigned char>& bytes, size_t at, int length) {
  uint32_t value = 0;
  for (int i = 0; i < length; ++i) value = (value << 8) | bytes[at + static_cast<size_t>(i)];
  return value;
}

// stb_truetype trusts the file: it reads the table directory and then every table it finds
// there without checking the file's length, so a file cut short (a broken copy, an interrupted
// download) would be read past its end. The directory and every table it names must lie inside
// the bytes; what a table says about its own contents stb still takes on trust.
bool TablesInside(const std::vector<unsigned char>& bytes, size_t offset) {
  // The directory is a 12-byte header with the table count at byte 4, then 16 bytes a table: three
  // tables need 12 + 48 = 60 bytes.
  if (offset + 12 > bytes.size()) return false;
  const size_t tables = BigEndian(bytes, offset + 4, 2);
  if (offset + 12 + tables * 16 > bytes.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = offset + 12 + i * 16;
    // Held in 64 bits so the sum cannot wrap: in 32 bits 0xFFFFFFF0 + 0x20 would come out as 0x10
    // and pass.
    const uint64_t start = BigEndian(bytes, record + 8, 4);
    const uint64_t length = BigEndian(bytes, record + 12, 4);
    if (start + length > bytes.size()) return false;
  }
  return tables > 0;
}

}  // namespace

// Defined here, where stbtt_fontinfo is a complete type, as deleting what _info owns requires.
Font::~Font() = default;

std::unique_ptr<Font> Font::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Font: cannot read \"" + file.string() + "\"");
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  // In one read where the size is known: byte by byte through the stream costs a good part of
  // the start-up in the browser build.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size >= 0 && in) {
    font->_bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(font->_bytes.data()), static_cast<std::streamsize>(size));
    font->_bytes.resize(static_cast<size_t>(in.gcount()));
  } else {
    // A failed seek leaves the stream in an error state that would stop the read below before it
    // began.
    in.clear();
    font->_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  font->_info = std::make_unique<stbtt_fontinfo>();
  const unsigned char* data = font->_bytes.data();
  // Finding the first font reads up to 16 bytes (a collection's header); shorter is no font.
  const int offset = font->_bytes.size() >= 16 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  // The order matters: a negative offset must be caught before the cast, and the tables checked
  // before stbtt_InitFont reads them.
  if (offset < 0 || !TablesInside(font->_bytes, static_cast<size_t>(offset)) ||
      !stbtt_InitFont(font->_info.get(), data, offset)) {
    Log::Error("Font: \"" + file.string() + "\" is not a TrueType font");
    return nullptr;
  }
  font->_name = file.stem().string();
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(font->_info.get(), &ascent, &descent, &lineGap);
  font->_ascent = static_cast<float>(ascent);
  font->_descent = static_cast<float>(descent);
  font->_lineGap = static_cast<float>(lineGap);
  // The factor for an em of one pixel: 1/2048 for a font of 2048 units per em.
  font->_unitsToEm = stbtt_ScaleForMappingEmToPixels(font->_info.get(), 1.0f);
  for (char32_t c = 0; c < 128; ++c) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(font->_info.get(), static_cast<int>(c), &advance, &bearing);
    font->_asciiAdvance[c] = static_cast<float>(advance);
  }
  return font;
}

Font* Font::Load(Resources& resources, const std::string& path) {
  static bool registered = false;
  if (!registered) {
    Resources::RegisterLoader<Font>([](const std::string& resourcePath) -> std::unique_ptr<Font> {
      const std::filesystem::path own = Resources::Root() / (resourcePath + ".ttf");
      if (std::filesystem::exists(own)) return LoadFile(own);
      // The folders of the path are dropped here: "Fonts/Title" is looked for as Title.ttf.
      const std::filesystem::path system =
          kSystemFonts / (std::filesystem::path(resourcePath).filename().string() + ".ttf");
      if (std::filesystem::exists(system)) return LoadFile(system);
      Log::Error("Font: no font at \"" + resourcePath + "\" (looked for " + own.string() +
                 " and " + system.string() + ")");
      return nullptr;
    });
    registered = true;
  }
  return resources.Load<Font>(path);
}

const Font* Font::Default() {
  // Tried once per process: after a failed load this stays null, so callers must expect nullptr.
  static const std::unique_ptr<Font> font = LoadFile(kSystemFonts / "DejaVuSans.ttf");
  return font.get();
}

float Font::AdvanceUnits(char32_t codepoint) const {
  if (codepoint < 128) return _asciiAdvance[codepoint];
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(_info.get(), static_cast<int>(codepoint), &advance, &bearing);
  return static_cast<float>(advance);
}

float Font::Advance(char32_t codepoint, float size) const {
  return AdvanceUnits(codepoint) * Scale(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(_info.get(), static_cast<int>(left),
                                                          static_cast<int>(right))) *
         Scale(size);
}

float Font::MeasureWidth(std::string_view utf8, float size) const {
  float units = 0;
  char32_t previous = 0;
  for (size_t at = 0; at < utf8.size();) {
    const char32_t c = DecodeUtf8(utf8, at);
    if (previous != 0) {
      units += static_cast<float>(stbtt_GetCodepointKernAdvance(
          _info.get(), static_cast<int>(previous), static_cast<int>(c)));
    }
    units += AdvanceUnits(c);
    previous = c;
  }
  return units * Scale(size);
}

// Expects at to be inside text. Every path moves at forward, by one byte on a malformed sequence,
// so a loop such as MeasureWidth's ends and picks up again at the next byte.
char32_t Font::DecodeUtf8(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                                      : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 1) return text[at++];
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  // The mask drops the length bits of the lead byte, and each following byte adds six: E2 82 AC
  // gives 2, then 130, then 0x20AC.
  char32_t value = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next >> 6) != 0x2) {
      ++at;
      return 0xFFFD;
    }
    value = (value << 6) | (next & 0x3F);
  }
  at += length;
  return value;
}

}  // namespace sf
