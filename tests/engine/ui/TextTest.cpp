/*
 * Checks text from the font file up to placed lines. The Font tests cover loading, refusal of
 * damaged files, metrics and UTF-8 decoding. The Text tests use those same metrics to work out the
 * expected widths and baselines, then compare them with what Layout reports. They change public
 * fields and ask for the layout straight away, so Layout has to reflect the current values; a
 * change of the rectangle goes through Resize, which updates the canvas.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

TEST(Font, MetricsComeFromTheTrueTypeFileAndScaleWithTheSize) {
  const Font* font = Font::Default();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->name(), "DejaVuSans");
  EXPECT_GT(font->Advance(U'W', 20), font->Advance(U'i', 20));
  EXPECT_GT(font->Ascent(36), 0);
  EXPECT_LT(font->Descent(36), 0);
  // Descent is negative, so subtracting it adds the part below the baseline. A line must be at
  // least as tall as its glyphs or neighbouring lines would overlap.
  EXPECT_GT(font->LineHeight(36), font->Ascent(36) - font->Descent(36) - 1e-3f);
  const std::string sample = "Level 12 — Größe";
  // Widths grow in proportion to the size, without rounding to whole pixels per glyph, for the
  // multi-byte characters as well.
  EXPECT_NEAR(font->MeasureWidth(sample, 40), 2 * font->MeasureWidth(sample, 20), 1e-3f);
  EXPECT_GT(font->Advance(U'ö', 20), 0) << "non-ASCII glyphs have metrics too";
}

TEST(Font, ABadFileIsRefusedWithItsName) {
  const std::string path = ::testing::TempDir() + "/not-a-font.ttf";
  std::ofstream(path) << "this is not a font";
  LogCapture log;
  EXPECT_EQ(Font::LoadFile(path), nullptr);
  EXPECT_EQ(Font::LoadFile(::testing::TempDir() + "/missing.ttf"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Font: \"" + path + "\" is not a TrueType font"));
  // One message for each of the two refused files, the malformed one and the missing one.
  EXPECT_EQ(log.Lines().size(), 2u);
  std::remove(path.c_str());
}

TEST(Font, ACutShortFileIsRefusedWithoutReadingPastItsEnd) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // If the system font is absent the string is empty, and whole.size() - 1 below would wrap round
  // to a huge length. The assertion ends the test before that.
  ASSERT_GT(whole.size(), 100000u);
  // Inside the table directory, just past it, and with the last tables missing their ends.
  for (const size_t length : {size_t{40}, size_t{400}, size_t{4000}, whole.size() / 2,
                              whole.size() - 1}) {
    const std::string path = ::testing::TempDir() + "/cut-" + std::to_string(length) + ".ttf";
    // The length is given explicitly because font data contains zero bytes, at which a C string
    // would end.
    std::ofstream(path, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(length));
    LogCapture log;
    EXPECT_EQ(Font::LoadFile(path), nullptr) << length;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Font: \"" + path + "\" is not a TrueType font"))
        << length;
    std::remove(path.c_str());
  }
}

TEST(Font, LoadsByResourcePathFromTheSystemFontsWhenTheGameShipsNone) {
  Engine engine;
  Font* font = Font::Load(engine.resources, "Fonts/DejaVuSans-Bold");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->name(), "DejaVuSans-Bold");
  // The second load must return the same object, so a font is shared by those who ask for the same
  // path.
  EXPECT_EQ(Font::Load(engine.resources, "Fonts/DejaVuSans-Bold"), font);
  // The capture starts after the successful loads, so the single line counted belongs to the font
  // that does not exist.
  LogCapture log;
  EXPECT_EQ(Font::Load(engine.resources, "Fonts/NoSuchFont"), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// A broken sequence costs one replacement per bad byte, and decoding resumes at the next byte. The
// cut-short E2 82 gives two replacements, while C3 followed by a gives one and keeps the letter.
// The literals are split because a hex escape would otherwise take the following a as another
// digit.
TEST(Font, DecodesUtf8AndReadsBrokenBytesAsReplacements) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"Ab", U"Ab"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xE2\x82\xAC!", U"\u20AC!"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xFF" "a", U"\uFFFDa"},
      {"\xE2\x82", U"\uFFFD\uFFFD"},      // cut short
      {"\xC3" "a", U"\uFFFDa"},           // continuation missing
  };
  for (const Case& c : cases) {
    std::u32string decoded;
    // The loop has no step of its own: DecodeUtf8 moves at forward, and must do so even on bad
    // bytes or the loop would never end.
    for (size_t at = 0; at < c.bytes.size();) decoded += Font::DecodeUtf8(c.bytes, at);
    EXPECT_EQ(decoded, c.expected) << c.bytes;
  }
}

// A caption under a canvas without a scaler, so sizes in the tests are canvas units at factor 1.
class TextFixture : public EngineFixture, public ::testing::Test {
 protected:
  TextFixture() {
    SceneObject* root = engine.CreateObject("Canvas");
    canvas = root->AddComponent<Canvas>();
    SceneObject* object = engine.CreateObject("Caption", &root->transform());
    rect = object->AddComponent<RectTransform>();
    text = object->AddComponent<Text>();
    Resize(300, 60);
  }
  // Half the size goes to either side of the anchor, which keeps the rectangle centred, and the
  // layout runs at once so that the text sees the new size.
  void Resize(float width, float height) {
    rect->offsetMin = {-width / 2, -height / 2};
    rect->offsetMax = {width / 2, height / 2};
    canvas->UpdateLayout();
  }
  // The line's begin and end are offsets into the source string, so this returns exactly the
  // characters the line kept. An index past the last line throws and fails the test.
  std::string Line(size_t i) {
    const TextLine& line = text->Layout().lines.at(i);
    return text->text.substr(line.begin, line.end - line.begin);
  }

  Canvas* canvas;
  RectTransform* rect;
  Text* text;
};

TEST_F(TextFixture, BestFitChoosesTheLargestSizeThatFitsAndReportsIt) {
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 10;
  text->resizeTextMaxSize = 100;
  text->fontSize = 18;
  struct Case {
    const char* content;
    float width, height;
  };
  const Case cases[] = {
      {"LEVEL 3 COMPLETED!", 300, 60},
      {"LEVEL 3 COMPLETED!", 600, 300},
      {"TAP TO START", 120, 200},  // wraps onto several lines
      {"Not enough money", 500, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    text->text = c.content;
    text->resizeTextForBestFit = true;
    Resize(c.width, c.height);
    const int chosen = text->fontSizeUsed();
    EXPECT_EQ(text->fontSize, 18) << "the designed size is left alone";
    // A result strictly between the limits shows that the search found a real fit and did not stop
    // at an end. It also keeps chosen + 1 a size that best fit was allowed to try.
    ASSERT_GT(chosen, 10);
    ASSERT_LT(chosen, 100);
    // The same text at the chosen size fits, one size larger does not.
    text->resizeTextForBestFit = false;
    text->fontSize = chosen;
    EXPECT_TRUE(text->Layout().fits);
    text->fontSize = chosen + 1;
    EXPECT_FALSE(text->Layout().fits);
    // The designed size is put back because the next round expects to find 18 untouched.
    text->fontSize = 18;
  }
  text->resizeTextForBestFit = true;
  text->text = "A much longer sentence than this small box could ever hold at any size";
  Resize(40, 12);
  EXPECT_EQ(text->fontSizeUsed(), 10) << "nothing fits: the minimum";
  text->text = "OK";
  Resize(1000, 1000);
  EXPECT_EQ(text->fontSizeUsed(), 100) << "everything fits: the maximum";
  text->resizeTextForBestFit = false;
  EXPECT_EQ(text->fontSizeUsed(), 18);
}

TEST_F(TextFixture, LinesBreakAtSpacesNewlinesAndInsideOverlongWords) {
  text->fontSize = 20;
  text->verticalOverflow = VerticalWrapMode::Overflow;
  const Font& font = *text->fontUsed();
  const float word = font.MeasureWidth("coins", 20);
  // One and a half words wide: one word fits on a line and two do not. The tall box and vertical
  // overflow keep height out of the result.
  Resize(word * 1.5f, 400);
  text->text = "coins coins\ncoins";
  ASSERT_EQ(text->Layout().lines.size(), 3u);
  EXPECT_EQ(Line(0), "coins");
  EXPECT_EQ(Line(1), "coins");
  EXPECT_EQ(Line(2), "coins");
  EXPECT_NEAR(text->Layout().lines[0].width, word, 1e-3f) << "the space at the break is dropped";

  text->text = "coinscoins";
  ASSERT_EQ(text->Layout().lines.size(), 2u);
  EXPECT_LE(text->Layout().lines[0].width, word * 1.5f + 1e-3f);
  // Joined again, the two pieces give the whole word, so a break inside a word loses no character,
  // unlike a break at a space.
  EXPECT_EQ(Line(0) + Line(1), "coinscoins");

  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  ASSERT_EQ(text->Layout().lines.size(), 1u);
  // Overflowing text stays on one line but is still reported as not fitting, as it is wider than
  // the box.
  EXPECT_FALSE(text->Layout().fits);
}

// The baseline lies one ascent below the top of the line. That top is at 50 for upper, at half the
// glyph height for middle, and one glyph height above -50 for lower. Horizontally the measured
// width is taken off in full for right and by half for centre.
TEST_F(TextFixture, AlignmentPlacesLinesInTheRectangle) {
  text->fontSize = 24;
  text->text = "LEVEL 4";
  Resize(300, 100);  // -150..150 by -50..50 about the centred pivot
  const Font& font = *text->fontUsed();
  const float width = font.MeasureWidth("LEVEL 4", 24);
  const float ascent = font.Ascent(24), glyph = ascent - font.Descent(24);
  struct Case {
    TextAnchor anchor;
    float x, baseline;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, -150, 50 - ascent},
      {TextAnchor::MiddleCenter, -width / 2, glyph / 2 - ascent},
      {TextAnchor::LowerRight, 150 - width, -50 + glyph - ascent},
  };
  for (const Case& c : cases) {
    text->alignment = c.anchor;
    const TextLine& line = text->Layout().lines.at(0);
    EXPECT_NEAR(line.x, c.x, 1e-3f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(line.baseline, c.baseline, 1e-3f) << static_cast<int>(c.anchor);
  }
  // Lines that do not fit below are cut unless the text may overflow.
  text->text = "one\ntwo\nthree\nfour\nfive\nsix";
  text->alignment = TextAnchor::UpperLeft;
  // The bounds are loose because the exact number of lines in a height of 100 depends on the
  // font's line height.
  const size_t kept = text->Layout().lines.size();
  EXPECT_LT(kept, 6u);
  EXPECT_GE(kept, 2u);
  text->verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(text->Layout().lines.size(), 6u);
}

}  // namespace
}  // namespace sf::test
