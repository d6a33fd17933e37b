#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/ContentReader.h"

namespace sf {

class Engine;
class SceneObject;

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

  // A check the game adds for what only it knows: how the fields of its components fit together
  // (a file can be sound field by field and still describe something that cannot work). It runs
  // on every template and scene the checker builds, while the built objects live: `roots` is the
  // template's root, or the scene's root objects in file order; `json` the whole file; faults go
  // to `reader` like any other problem of the file.
  using ObjectCheck = void (*)(std::span<SceneObject* const> roots, const Json& json,
                               ContentReader& reader);
  // Adding the same check again keeps one.
  static void AddObjectCheck(ObjectCheck check);
  static void RemoveObjectCheck(ObjectCheck check);
};

}  // namespace sf
