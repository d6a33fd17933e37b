#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentReader.h"

namespace sf {

// The one layout content files are written in, so a file reads the same whoever (or whatever
// tool) saved it last, and a diff shows only what changed:
//   - two spaces of indentation; keys stay in the order the file gives them;
//   - a list of plain values (numbers, texts, truths: a vector, a colour [r, g, b, a], a
//     quaternion, a list of layer names) is one line; one too long for the line fills as many
//     lines as it needs, 100 columns each;
//   - a list or object of at most four members, each a plain value or a plain list, is one
//     line when that line fits in 100 columns: {"r": 1, "g": 0.5, "b": 0, "a": 1}, a curve key,
//     [[0, 0, 1], [1, 0, 1]];
//   - everything else has one member per line; the file's outermost object always does.
// Numbers are the shortest text that reads back as the same value: a value that is exactly a
// float's (what the game keeps) is written as that float's shortest text, so 0.1f is "0.1".
// A number the file wrote with a fraction or exponent stays a non-integer ("3.0"), because an
// integer field refuses it and reformatting must not change what the loader accepts.
class ContentLayout {
 public:
  static constexpr int kWidth = 100;

  // The canonical text of a value, ending with a newline.
  static std::string Write(const Json& value);
  // One number as the layout writes it.
  static std::string WriteNumber(const Json& number);

  // Parses `text` and gives its canonical form. Nullopt, with `error` set, when the text is not
  // JSON or an object names a key twice (the parser would keep only the last, and rewriting the
  // file would silently drop the others).
  static std::optional<std::string> Reformat(std::string_view text, std::string& error);

  enum class Outcome { Unchanged, Changed, Failed };
  // Puts one file into the layout (or, with checkOnly, just says whether it would change).
  // Failed, with `error` set, for a file that cannot be read, parsed or written; such a file is
  // left as it was. The new text replaces the old in one rename, so a crash leaves either.
  static Outcome FormatFile(const std::filesystem::path& file, bool checkOnly, std::string& error);

  // Every .json file under a folder (or the file itself), in name order.
  static std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& path);

  // One problem line per file under `root` that is not in the layout:
  //   "assets/Scenes/Game.json: line 12 is not in the canonical layout: run `stickfall assets format`"
  // Files that are not valid JSON are left to the loader's own message.
  static std::vector<std::string> CheckFolder(const std::filesystem::path& root);
};

}  // namespace sf
