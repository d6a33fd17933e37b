#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentReader.h"

namespace sf {

// Where content lives: the resource path "Levels/Level 3" is the file
// <assets>/Levels/Level 3.json (Resources::Root() is the assets folder).
class ContentFiles {
 public:
  // Empty for a path that would leave the assets folder (absolute, or with ".." in it).
  static std::filesystem::path FileOf(std::string_view resourcePath);
  // How messages name a file: "assets/Levels/Level 3.json".
  static std::string Shown(const std::filesystem::path& file);

  // For loaders: the parsed file of a resource path, if it exists and is valid JSON. A missing
  // file gives nullopt and one log line (a warning when asked); malformed JSON is an error line.
  static std::optional<Json> Read(std::string_view resourcePath, bool warnIfMissing);
  // True when the file's "kind" is `kind`; otherwise says so through the reader.
  static bool CheckKind(const Json& json, std::string_view kind, ContentReader& reader);
  static void LogErrors(const std::vector<std::string>& errors);
  // While set, LogErrors adds to this list instead of the log: the checker collects the faults of
  // files loaded on the way (a template that a scene instances).
  static inline std::vector<std::string>* collector = nullptr;
};

}  // namespace sf
