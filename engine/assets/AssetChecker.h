#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sf {

class Engine;

// Validates every content file under an assets folder by loading it for real (settings into a
// throwaway asset, templates and scenes into a store that never runs), so the checker and the
// game can never disagree about what a file means. Needs a running engine with the game's
// types registered. Files other modules own (Layers.json) and non-JSON files are skipped.
class AssetChecker {
 public:
  // Every problem as "<file>: <JSON path>: <what was expected>", files in name order. With
  // `only`, just the files under that folder of root are checked (paths still resolve from root).
  static std::vector<std::string> CheckFolder(Engine& engine, const std::filesystem::path& root,
                                              const std::filesystem::path& only = {});
  // How many content files the last CheckFolder looked at.
  static size_t lastFileCount;
};

}  // namespace sf
