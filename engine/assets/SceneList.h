#pragma once

#include <string>
#include <vector>

#include "engine/assets/ContentReader.h"

namespace sf {

class Scene;
class SceneManager;

// Data-driven scenes. The scene list (resource "Scenes", assets/Scenes.json) gives each scene
// its build index, name and file:
//   {"kind": "scenes", "scenes": [{"index": 0, "name": "Boot", "scene": "Scenes/Boot"}]}
// A scene file lists its root objects as object nodes (see ObjectTreeReader):
//   {"kind": "scene", "objects": [{"name": "Main Camera", ...}, {"instance": "Levels/Level 1"}]}
class SceneList {
 public:
  struct Entry {
    int index = -1;
    std::string name;
    std::string scene;  // resource path of the scene file
  };

  // Registers a builder for every entry of the list. False (with log lines) when the list is
  // missing or broken; the entries that are sound are registered all the same.
  static bool Register(SceneManager& scenes, const std::string& listPath = "Scenes");
  static std::vector<Entry> ReadList(const Json& json, ContentReader& reader);

  // Fills `scene` from a scene file. No hook runs until every object exists with its fields and
  // references; then the roots become active in file order. False when the file is missing or
  // malformed; other faults are reported and the rest is built.
  static bool Build(const std::string& path, Scene& scene, std::vector<std::string>& errors);
  static void BuildFrom(const Json& json, Scene& scene, ContentReader& reader);
};

}  // namespace sf
