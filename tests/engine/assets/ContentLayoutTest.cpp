/*
 * Tests ContentLayout, which rewrites JSON text into one canonical layout, checks folders for
 * files that differ from it and formats single files. The first tests work on texts in memory:
 * Canonical calls Reformat and expects it to succeed, while the refusal test calls Reformat
 * directly and compares the error. The number test goes one level lower, to WriteNumber. The
 * LayoutFiles tests work on a scratch folder and compare file contents byte for byte before and
 * after formatting.
 */
#include "engine/assets/ContentLayout.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace sf::test {
namespace {

// Reformat returns no value when it refuses a text and puts the reason in error. The fallback to
// an empty text lets the caller's comparison fail normally instead of reading an optional without
// a value.
std::string Canonical(std::string_view text) {
  std::string error;
  const std::optional<std::string> out = ContentLayout::Reformat(text, error);
  EXPECT_TRUE(out.has_value()) << error;
  return out.value_or("");
}

TEST(ContentLayout, WritesEveryShapeOfContentInTheCompactLayout) {
  // Each field aims at one layout rule. An object of four plain values stays on one line, one of
  // five is broken although it would fit, a list of objects gets a line per object, a list of
  // short lists stays whole, and a long list of numbers fills line after line.
  const std::string messy = R"({"kind":"template","root":{"name":"Gun","position":[0,
    1.5,-2],"rotation":[0,0,0,1],"components":[{"type":"Camera"},{"type":"Shooter",
    "fields":{"tint":{"r":1,"g":0.5,"b":0,"a":1},"mask":["Enemy","juniorMonster"],
    "five":{"a":1,"b":2,"c":3,"d":4,"e":5},"empty":[],"none":{},"rate":3.0,"label":"é \"x\"",
    "curve":{"keys":[{"time":0,"value":1,"inTangent":0,"outTangent":"Infinity"}]},
    "colors":[[0.55,0.6,0.65,1],[0.35,0.65,0.35,1]],
    "table":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,
             31,32,33,34,35]}}],"children":[]}})";
  EXPECT_EQ(Canonical(messy), R"({
  "kind": "template",
  "root": {
    "name": "Gun",
    "position": [0, 1.5, -2],
    "rotation": [0, 0, 0, 1],
    "components": [
      {"type": "Camera"},
      {
        "type": "Shooter",
        "fields": {
          "tint": {"r": 1, "g": 0.5, "b": 0, "a": 1},
          "mask": ["Enemy", "juniorMonster"],
          "five": {
            "a": 1,
            "b": 2,
            "c": 3,
            "d": 4,
            "e": 5
          },
          "empty": [],
          "none": {},
          "rate": 3.0,
          "label": "é \"x\"",
          "curve": {
            "keys": [
              {"time": 0, "value": 1, "inTangent": 0, "outTangent": "Infinity"}
            ]
          },
          "colors": [[0.55, 0.6, 0.65, 1], [0.35, 0.65, 0.35, 1]],
          "table": [
            1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
            25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35
          ]
        }
      }
    ],
    "children": []
  }
}
)");
}

TEST(ContentLayout, ALineOfExactlyTheWidthStaysWholeAndOneMoreColumnBreaksIt) {
  // `"k": {"t": "…"}` and the comma after it, at two spaces of indentation.
  const auto file = [](size_t textLength) {
    // The second key "z" is there so that the line of "k" ends in a comma, which counts towards
    // the width.
    return R"({"k": {"t": ")" + std::string(textLength, 'x') + R"("}, "z": 1})";
  };
  // The fixed part of the line takes 17 columns: 2 of indentation, 5 for the key with its colon
  // and space, 9 for the object around an empty text and 1 for the comma. The rest of kWidth is
  // left for the text.
  const size_t fits = ContentLayout::kWidth - std::string(R"(  "k": {"t": ""},)").size();
  EXPECT_EQ(Canonical(file(fits)),
            "{\n  \"k\": {\"t\": \"" + std::string(fits, 'x') + "\"},\n  \"z\": 1\n}\n");
  // One more x breaks the object over three lines, and its member moves to four spaces of
  // indentation.
  EXPECT_EQ(Canonical(file(fits + 1)), "{\n  \"k\": {\n    \"t\": \"" +
                                           std::string(fits + 1, 'x') + "\"\n  },\n  \"z\": 1\n}\n");
  // A long list of texts fills lines like a long list of numbers.
  std::string names;
  // Eight names fill the first line to 91 columns, indentation and commas included. The ninth
  // would bring it to 102, so it starts the second line.
  for (int i = 0; i < 12; ++i) {
    names += std::string(names.empty() ? "" : ", ") + "\"Layer " + std::to_string(i) + "\"";
  }
  EXPECT_EQ(Canonical("{\"layers\": [" + names + "]}"),
            "{\n  \"layers\": [\n    \"Layer 0\", \"Layer 1\", \"Layer 2\", \"Layer 3\", \"Layer 4\", "
            "\"Layer 5\", \"Layer 6\", \"Layer 7\",\n    \"Layer 8\", \"Layer 9\", \"Layer 10\", "
            "\"Layer 11\"\n  ]\n}\n");
}

TEST(ContentLayout, NumbersAreTheShortestTextThatReadsBackTheSameAndKeepTheirKind) {
  // A double that equals some float is written with the digits that float needs: 0.1f widens to
  // about 0.100000001490116, yet "0.1" is expected. A double that is no float's value keeps the
  // digits of a double, as 1.0 / 3.0 with sixteen threes does.
  const struct {
    Json value;
    const char* text;
  } cases[] = {
      {Json(3), "3"},
      {Json(-12), "-12"},
      {Json(3.0), "3.0"},  // an integer field refuses 3.0; reformatting must not make it valid
      {Json(-0.0), "-0.0"},
      {Json(0.1), "0.1"},
      {Json(static_cast<double>(0.1f)), "0.1"},  // what a float field writes back
      {Json(static_cast<double>(0.0174532924f)), "0.017453292"},
      {Json(1.0 / 3.0), "0.3333333333333333"},
      {Json(static_cast<double>(1.0f / 3.0f)), "0.33333334"},
      {Json(0.00001), "0.00001"},
      {Json(1e-7), "1e-07"},
      {Json(1e20), "1e+20"},
      {Json(16777217.0), "16777217.0"},  // not a float's value: written as the double
      {Json(57.29578), "57.29578"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(ContentLayout::WriteNumber(entry.value), entry.text) << entry.value.dump();
  }

  // Any float the game could write reads back as that float through a double, the way the
  // loader reads numbers, and stays a non-integer.
  std::mt19937 random(7);
  // Drawing raw 32-bit patterns instead of values from a range also reaches subnormals, negative
  // numbers and the largest exponents.
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 100000; ++i) {
    const uint32_t raw = bits(random);
    float value;
    // Copying the bytes is the defined way to view an integer's bits as a float; reading through a
    // cast pointer is not.
    std::memcpy(&value, &raw, sizeof value);
    // JSON has no number for infinity or NaN, so these patterns are skipped.
    if (!std::isfinite(value)) continue;
    const std::string text = ContentLayout::WriteNumber(Json(static_cast<double>(value)));
    // ASSERT ends the test at the first bad value instead of logging thousands. Negative zero
    // compares equal to zero here, so its sign is covered by the table above and not by this loop.
    ASSERT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), value) << text;
    // A float such as 3 has to come out as "3.0", since "3" would parse as an integer.
    ASSERT_TRUE(Json::parse(text).is_number_float()) << text;
  }
}

TEST(ContentLayout, TheLayoutIsStableAndChangesNoValue) {
  const std::string messy =
      R"({"b": [1, [2, 3], {"x": [0.25, 1e-9]}], "a": {"deep": {"deeper": [[1], [], {}]}},
          "c": [true, false, null, "t"], "d": [{"k": 1}, {"k": 2}, {"k": 3}, {"k": 4}, {"k": 5}]})";
  const std::string once = Canonical(messy);
  // Formatting an already formatted text must give the same text, or the layout check would
  // complain about files the formatter has just written.
  EXPECT_EQ(Canonical(once), once);
  EXPECT_EQ(Json::parse(once), Json::parse(messy));
  // In the input "b" stands before "a", so a writer that sorted keys would put "a" first.
  EXPECT_EQ(Json::parse(once).begin().key(), "b");  // the file's order, not sorted
}

TEST(ContentLayout, RefusesWhatItCannotRewriteWithoutLosingSomething) {
  std::string error;
  EXPECT_FALSE(ContentLayout::Reformat(R"({"a": 1, "b": {"c": 1, "c": 2}})", error));
  // The path names the object that holds the repeated key, not the key itself.
  EXPECT_EQ(error, "/b: an object names the key \"c\" twice (only the last would load): keep one");
  // The same key in two different objects is fine.
  EXPECT_TRUE(ContentLayout::Reformat(R"({"a": {"c": 1}, "b": {"c": 2}, "c": 3})", error));
  EXPECT_FALSE(ContentLayout::Reformat("{\n  \"a\": [1,\n", error));
  // 38 characters cover the path, the position and "malformed JSON"; the parser's own wording
  // after that is left out of the comparison.
  EXPECT_EQ(error.substr(0, 38), "/a/1: line 3, column 1: malformed JSON");
  // A number past a double is another kind of error from the parser: the file is refused too.
  EXPECT_FALSE(ContentLayout::Reformat(R"({"a": {"b": [0, 1e400]}})", error));
  EXPECT_EQ(error, "/a/b/1: number overflow parsing '1e400'");
  // Past the loader's limits, with the loader's message: the writer recurses once per level,
  // and 200 000 nested lists took the checker and the formatter down.
  EXPECT_FALSE(ContentLayout::Reformat(
      R"({"a": )" + std::string(200000, '[') + std::string(200000, ']') + "}", error));
  // The outer object is level 1 and the list at /a is level 2, so 63 further steps lead to level
  // 65, the first one past the limit.
  EXPECT_EQ(error, "/a" + [] {
    std::string path;
    for (int i = 0; i < 63; ++i) path += "/0";
    return path;
  }() + ": lists and objects nest deeper than the limit of 64");
}

// Provides a scratch folder for the tests that need real files; the destructor removes it with
// everything in it.
class LayoutFiles : public ::testing::Test {
 protected:
  LayoutFiles() {
    root = NewTestFolder("layout");
    // An output stream does not create missing folders, so Levels has to exist before the first
    // Write into it.
    std::filesystem::create_directories(root / "Levels");
  }
  ~LayoutFiles() override { std::filesystem::remove_all(root); }
  void Write(const std::string& relative, const std::string& text) {
    // Binary mode keeps newlines as given. The stream is a temporary, so the file is flushed and
    // closed by the end of the statement and can be read at once.
    std::ofstream(root / relative, std::ios::binary | std::ios::trunc) << text;
  }
  std::string Read(const std::string& relative) {
    std::ifstream in(root / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path root;
};

TEST_F(LayoutFiles, FormattingRewritesOnlyFilesOutOfLayoutAndLeavesBrokenOnesAlone) {
  const std::string tidy = "{\n  \"kind\": \"scene\",\n  \"objects\": []\n}\n";
  // Differs from the tidy text first at its third line, which is the line the folder check has to
  // name.
  const std::string messy = "{\n  \"kind\": \"scene\",\n\"objects\": [ ]}";
  Write("Tidy.json", tidy);
  Write("Levels/Messy.json", messy);
  Write("Levels/Broken.json", "{\"kind\": ");
  Write("Twice.json", R"({"kind": "scene", "kind": "template"})");
  Write("Levels/Deep.json", std::string(200000, '[') + std::string(200000, ']'));
  Write("Notes.txt", "not content");

  const std::string folder = root.filename().string();
  // Broken.json and Deep.json are absent from the expected list: the folder check stays silent
  // about a file that is malformed or nested too deep, but does report a repeated key.
  EXPECT_EQ(ContentLayout::CheckFolder(root),
            (std::vector<std::string>{
                folder + "/Levels/Messy.json: line 3 is not in the canonical layout: run "
                         "`stickfall assets format`",
                folder + "/Twice.json: /: an object names the key \"kind\" twice (only the last "
                         "would load): keep one",
            }));

  std::string error;
  // With true, FormatFile only tells whether the file would change; with false it writes the
  // result.
  EXPECT_EQ(ContentLayout::FormatFile(root / "Levels/Messy.json", true, error),
            ContentLayout::Outcome::Changed);
  EXPECT_EQ(Read("Levels/Messy.json"), messy);  // only told
  EXPECT_EQ(ContentLayout::FormatFile(root / "Levels/Messy.json", false, error),
            ContentLayout::Outcome::Changed);
  EXPECT_EQ(Read("Levels/Messy.json"), tidy);
  EXPECT_EQ(ContentLayout::FormatFile(root / "Tidy.json", false, error),
            ContentLayout::Outcome::Unchanged);
  EXPECT_EQ(ContentLayout::FormatFile(root / "Levels/Broken.json", false, error),
            ContentLayout::Outcome::Failed);
  // A file that cannot be parsed must keep its bytes, so that no hand-written work is lost.
  EXPECT_EQ(Read("Levels/Broken.json"), "{\"kind\": ");
  EXPECT_EQ(ContentLayout::FormatFile(root / "Twice.json", false, error),
            ContentLayout::Outcome::Failed);
  EXPECT_EQ(ContentLayout::FormatFile(root / "Gone.json", false, error),
            ContentLayout::Outcome::Failed);
  EXPECT_EQ(error, "cannot be read");

  // Tidy, Messy, Broken, Twice and Deep. Notes.txt is not counted, and a leftover temporary .json
  // file would make it six.
  EXPECT_EQ(ContentLayout::FilesUnder(root).size(), 5u);  // .json only, nothing left behind
  // Given a file instead of a folder, FilesUnder returns that one file.
  EXPECT_EQ(ContentLayout::FilesUnder(root / "Tidy.json").size(), 1u);
}

}  // namespace
}  // namespace sf::test
