#pragma once

#include <string>
#include <vector>

#include "engine/services/ScreenRect.h"
#include "engine/ui/Graphic.h"

namespace sf {

class Font;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// One laid-out line: bytes [begin, end) of the text, placed in the rectangle's local units.
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  float width = 0;
  float x = 0;         // left end
  float baseline = 0;  // y of the baseline
};

struct TextLayout {
  int fontSize = 0;  // the size used: the best-fit choice, or fontSize
  float lineHeight = 0;
  std::vector<TextLine> lines;
  bool fits = true;  // every line fits the rectangle's width and all of them its height
};

// Text in a rectangle. Lines break at "\n" and, with horizontal wrapping, at the last space that
// keeps the line inside the rectangle (a single word wider than the rectangle breaks between
// letters). With best fit on, the size used is the largest from resizeTextMinSize to
// resizeTextMaxSize at which the whole text fits; when none does, the minimum. fontSize is then
// left as it is: fontSizeUsed() reports the choice.
class Text : public Graphic {
 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

  std::string text;
  const Font* font = nullptr;  // nullptr: the default font
  int fontSize = 14;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // The font this text is drawn with (the default when none is set); nullptr if none exists.
  const Font* fontUsed() const;
  // Lays the text out in its rectangle from the last canvas layout, again only when something
  // it depends on changed since the last call.
  const TextLayout& Layout();
  int fontSizeUsed() { return Layout().fontSize; }

 private:
  // What the last layout depended on besides the text itself.
  struct Key {
    const Font* font = nullptr;
    int fontSize = -1, minSize = 0, maxSize = 0;
    bool bestFit = false;
    float lineSpacing = 0;
    TextAnchor alignment{};
    HorizontalWrapMode horizontal{};
    VerticalWrapMode vertical{};
    glm::vec4 rect{-1};
    bool operator==(const Key&) const = default;
  };
  // Breaks lines at one size; true when they fit the rectangle.
  bool BreakLines(const Font& font, int size, const Rect& rect, TextLayout& out) const;
  void Place(const Font& font, const Rect& rect, TextLayout& out) const;

  Key _key;
  std::string _laidText;  // kept apart from Key so that comparing never copies the text
  bool _laidOut = false;
  TextLayout _layout;
};

}  // namespace sf
