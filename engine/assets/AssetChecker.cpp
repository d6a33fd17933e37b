#include "engine/assets/AssetChecker.h"

#include <algorithm>

#include "engine/assets/ContentFiles.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/SceneList.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/SettingsLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace sf {
namespace {

// Read by the modules that own them, not by content loaders.
bool IsOwnedElsewhere(const std::filesystem::path& relative) {
  return relative == "Layers.json";
}

void CheckSceneList(const Json& json, ContentReader& reader) {
  const std::vector<SceneList::Entry> entries = SceneList::ReadList(json, reader);
  auto at = reader.At("scenes");
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::filesystem::path file = ContentFiles::FileOf(entries[i].scene);
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
      auto atEntry = reader.At(i);
      auto atScene = reader.At("scene");
      reader.Fail("expected the resource path of a scene file, nothing is at \"" +
                  entries[i].scene + "\"");
    }
  }
}

void CheckFile(Engine& engine, const Json& json, ContentReader& reader) {
  const std::string kind = json.is_object() ? json.value("kind", std::string()) : std::string();
  if (kind == "settings") {
    SettingsLoader::Read(json, reader);
  } else if (kind == "template") {
    ObjectTemplate::Read(json, reader);  // freed at once, taking its objects along
  } else if (kind == "scene") {
    Scene scratch(Scene::Kind::Templates, "check", -1);
    SceneList::BuildFrom(json, scratch, reader);
    engine.DestroySceneObjects(scratch);
    engine.FlushDestroys();
  } else if (kind == "scenes") {
    CheckSceneList(json, reader);
  } else {
    std::string known = "\"settings\", \"template\", \"scene\", \"scenes\"";
    for (const AssetKind& record : ContentTypes::AssetKinds()) {
      if (record.fileKind.empty()) continue;
      if (record.fileKind == kind) return record.check(json, reader);
      known += ", \"" + record.fileKind + "\"";
    }
    auto at = reader.At("kind");
    reader.Expected("\"kind\": one of " + known,
                    json.is_object() ? json.value("kind", Json()) : json);
  }
}

}  // namespace

size_t AssetChecker::lastFileCount = 0;

std::vector<std::string> AssetChecker::CheckFolder(Engine& engine,
                                                   const std::filesystem::path& root,
                                                   const std::filesystem::path& only) {
  std::vector<std::string> errors;
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root / only, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->path().extension() == ".json" &&
        !IsOwnedElsewhere(std::filesystem::relative(it->path(), root))) {
      files.push_back(it->path());
    }
  }
  if (error) errors.push_back(root.string() + ": cannot be read: " + error.message());
  std::sort(files.begin(), files.end());
  lastFileCount = files.size();
  const std::filesystem::path previousRoot = Resources::Root();
  Resources::SetRoot(root);  // references inside the files resolve in the folder being checked
  for (const std::filesystem::path& file : files) {
    const std::string shown = ContentFiles::Shown(file);
    const std::optional<Json> json = ContentReader::ParseFile(file, shown, errors);
    if (!json) continue;
    ContentReader reader(shown, errors);
    CheckFile(engine, *json, reader);
  }
  Resources::SetRoot(previousRoot);
  return errors;
}

}  // namespace sf
