#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace sf {

namespace {

// Layout sums of float advances may land a hair past an edge they exactly meet.
constexpr float kSlack = 1e-3f;

}  // namespace

const Font* Text::fontUsed() const { return font != nullptr ? font : Font::Default(); }

const TextLayout& Text::Layout() {
  const RectTransform* rt = rectTransform();
  const Rect rect = rt != nullptr ? rt->rect() : Rect{};
  const Font* use = fontUsed();
  const Key key{use,         fontSize,   resizeTextMinSize, resizeTextMaxSize, resizeTextForBestFit,
                lineSpacing, alignment,  horizontalOverflow, verticalOverflow,
                glm::vec4(rect.x, rect.y, rect.width, rect.height)};
  if (_laidOut && key == _key && _laidText == text) return _layout;
  _key = key;
  _laidText = text;  // reuses its capacity: no allocation once it has held a text this long
  _laidOut = true;
  _layout.lines.clear();
  _layout.fontSize = fontSize;
  if (use == nullptr) return _layout;
  if (resizeTextForBestFit) {
    const int low = std::max(1, resizeTextMinSize);
    const int high = std::max(low, resizeTextMaxSize);
    // Largest first, so the answer is the largest size that fits even where wrapping makes
    // fitting not strictly monotonic in the size.
    int chosen = low;
    for (int size = high; size > low; --size) {
      if (BreakLines(*use, size, rect, _layout)) {
        chosen = size;
        break;
      }
    }
    if (chosen == low) BreakLines(*use, low, rect, _layout);
  } else {
    BreakLines(*use, std::max(1, fontSize), rect, _layout);
  }
  Place(*use, rect, _layout);
  return _layout;
}

bool Text::BreakLines(const Font& f, int size, const Rect& rect, TextLayout& out) const {
  out.lines.clear();
  out.fontSize = size;
  const float s = static_cast<float>(size);
  out.lineHeight = f.LineHeight(s) * lineSpacing;
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  bool fits = true;

  size_t lineStart = 0;
  float width = 0;
  size_t lastSpace = std::string::npos;  // a space in the current line, where it may break
  float widthAtSpace = 0;                 // the line's width before that space
  char32_t previous = 0;
  const auto endLine = [&](size_t end, float lineWidth) {
    out.lines.push_back({lineStart, end, lineWidth, 0, 0});
    if (lineWidth > rect.width + kSlack) fits = false;
  };
  for (size_t at = 0; at < text.size();) {
    const size_t here = at;
    const char32_t c = Font::DecodeUtf8(text, at);
    if (c == U'\n') {
      endLine(here, width);
      lineStart = at;
      width = 0;
      lastSpace = std::string::npos;
      previous = 0;
      continue;
    }
    float kern = previous != 0 ? f.Kerning(previous, c, s) : 0.0f;
    const float advance = f.Advance(c, s);
    if (wrap && c != U' ' && here > lineStart && width + kern + advance > rect.width + kSlack) {
      if (lastSpace != std::string::npos) {
        endLine(lastSpace, widthAtSpace);
        lineStart = lastSpace + 1;
        // The letters after the space move down with this one.
        width = f.MeasureWidth(std::string_view(text).substr(lineStart, here - lineStart), s);
      } else {
        endLine(here, width);
        lineStart = here;
        width = 0;
      }
      lastSpace = std::string::npos;
      if (here == lineStart) kern = 0;  // first on its line: no partner to kern with
    }
    if (c == U' ' && here > lineStart) {
      lastSpace = here;
      widthAtSpace = width;
    }
    width += kern + advance;
    previous = c;
  }
  endLine(text.size(), width);

  const float block = static_cast<float>(out.lines.size() - 1) * out.lineHeight +
                      (f.Ascent(s) - f.Descent(s));
  if (block > rect.height + kSlack) fits = false;
  out.fits = fits;
  return fits;
}

void Text::Place(const Font& f, const Rect& rect, TextLayout& out) const {
  const float s = static_cast<float>(out.fontSize);
  const float ascent = f.Ascent(s);
  const float glyphHeight = ascent - f.Descent(s);
  if (verticalOverflow == VerticalWrapMode::Truncate) {
    // Keep only the lines that lie wholly inside the rectangle.
    size_t keep = 0;
    while (keep < out.lines.size() &&
           static_cast<float>(keep) * out.lineHeight + glyphHeight <= rect.height + kSlack) {
      ++keep;
    }
    out.lines.resize(keep);
  }
  const float block = out.lines.empty() ? 0.0f
                                        : static_cast<float>(out.lines.size() - 1) * out.lineHeight +
                                              glyphHeight;
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  const float top = row == 0   ? rect.yMax()
                    : row == 1 ? rect.y + (rect.height + block) * 0.5f
                               : rect.y + block;
  for (size_t i = 0; i < out.lines.size(); ++i) {
    TextLine& line = out.lines[i];
    line.x = column == 0   ? rect.x
             : column == 1 ? rect.x + (rect.width - line.width) * 0.5f
                           : rect.xMax() - line.width;
    line.baseline = top - ascent - static_cast<float>(i) * out.lineHeight;
  }
}

}  // namespace sf
