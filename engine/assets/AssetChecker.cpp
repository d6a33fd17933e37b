#include "engine/assets/AssetChecker.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_set>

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

std::vector<AssetChecker::ObjectCheck>& ObjectChecks() {
  static std::vector<AssetChecker::ObjectCheck> checks;
  return checks;
}

void RunObjectChecks(std::span<SceneObject* const> roots, const Json& json,
                     ContentReader& reader) {
  for (AssetChecker::ObjectCheck check : ObjectChecks()) check(roots, json, reader);
}

// Read by the modules that own them, not by content loaders.
bool IsOwnedElsewhere(const std::filesystem::path& relative) {
  return relative == "Layers.json";
}

// Why a scene list's entry cannot open the scene it names; empty when it can.
std::string SceneFileProblem(const std::string& scene) {
  const std::filesystem::path file = ContentFiles::FileOf(scene);
  std::error_code error;
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
    return "expected the resource path of a scene file, nothing is at \"" + scene + "\"";
  }
  std::vector<std::string> ignored;  // the file's own faults are reported when it is checked
  const std::optional<Json> parsed = ContentReader::ParseFile(file, "", ignored);
  const Json kind = parsed && parsed->is_object() ? parsed->value("kind", Json()) : Json();
  if (!parsed || kind == "scene") return {};
  return "expected the resource path of a scene file, \"" + scene + "\" is " +
         (kind.is_string() ? "a " + kind.get<std::string>() + " file" : std::string("no scene"));
}

// What would stop the game from starting: it opens the scene at build index 0 of the list, and
// every entry must name a scene file.
void CheckSceneList(const Json& json, ContentReader& reader) {
  const std::vector<SceneList::Entry> entries = SceneList::ReadList(json, reader);
  auto at = reader.At("scenes");
  const Json& list = json.is_object() && json.contains("scenes") ? json["scenes"] : Json();
  if (list.is_array() && list.empty()) {
    reader.Fail("the scene list is empty: the game has no scene to start");
  } else if (list.is_array() &&
             std::none_of(entries.begin(), entries.end(),
                          [](const SceneList::Entry& entry) { return entry.index == 0; })) {
    reader.Fail("no scene has build index 0: the game starts with it");
  }
  // What each scene file named is, found once: a list may name one file many times.
  std::map<std::string, std::string> verdicts;
  size_t entry = 0;
  for (size_t i = 0; i < list.size() && entry < entries.size(); ++i) {
    // ReadList drops broken entries; match the sound ones back to their place in the file.
    if (!list[i].is_object() || list[i].value("scene", Json()) != entries[entry].scene) continue;
    const SceneList::Entry& scene = entries[entry++];
    auto atEntry = reader.At(i);
    auto atScene = reader.At("scene");
    auto [verdict, unseen] = verdicts.try_emplace(scene.scene);
    if (unseen) verdict->second = SceneFileProblem(scene.scene);
    if (!verdict->second.empty()) reader.Fail(verdict->second);
  }
}

void CheckFile(Engine& engine, const Json& json, const std::string& resourcePath,
               ContentReader& reader) {
  const Json kindValue = json.is_object() ? json.value("kind", Json()) : Json();
  const std::string kind = kindValue.is_string() ? kindValue.get<std::string>() : std::string();
  if (kind == "settings") {
    SettingsLoader::Read(json, reader);
  } else if (kind == "template") {
    // On the chain of templates being built, so an instance of itself is seen as one.
    ObjectTemplate::BuildScope building(resourcePath);
    const std::unique_ptr<ObjectTemplate> built = ObjectTemplate::Read(json, reader);
    if (built != nullptr && built->root() != nullptr) {
      SceneObject* const root = built->root();
      RunObjectChecks({&root, 1}, json, reader);
    }
    // Freed here, taking its objects along.
  } else if (kind == "scene") {
    Scene scratch(Scene::Kind::Templates, "check", -1);
    SceneList::BuildFrom(json, scratch, reader);
    std::vector<SceneObject*> roots;
    for (Transform* root : scratch.rootTransforms()) roots.push_back(&root->gameObject());
    RunObjectChecks(roots, json, reader);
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

void AssetChecker::AddObjectCheck(ObjectCheck check) {
  std::vector<ObjectCheck>& checks = ObjectChecks();
  if (std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
}

void AssetChecker::RemoveObjectCheck(ObjectCheck check) {
  std::vector<ObjectCheck>& checks = ObjectChecks();
  checks.erase(std::remove(checks.begin(), checks.end(), check), checks.end());
}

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
  std::error_code missing;
  if (only.empty() && !std::filesystem::is_regular_file(root / "Scenes.json", missing)) {
    errors.push_back(ContentFiles::Shown(root / "Scenes.json") +
                     ": /: no scene list: the game has no scene to start");
  }
  // Templates loaded on the way (instanced by the file being checked) report here too.
  std::vector<std::string>* previousCollector = ContentFiles::collector;
  ContentFiles::collector = &errors;
  for (const std::filesystem::path& file : files) {
    const std::string shown = ContentFiles::Shown(file);
    const std::optional<Json> json = ContentReader::ParseFile(file, shown, errors);
    if (!json) continue;
    ContentReader reader(shown, errors);
    reader.checking = true;
    const std::string resourcePath =
        std::filesystem::relative(file, root).replace_extension().generic_string();
    CheckFile(engine, *json, resourcePath, reader);
  }
  ContentFiles::collector = previousCollector;
  Resources::SetRoot(previousRoot);
  // A template that several files instance is loaded once, but a fault may still be met twice.
  // The first of each stays, in order; a set keeps this linear in files of many faults (a
  // search of the list for each made 20 000 faults take minutes).
  std::vector<std::string> unique;
  std::unordered_set<std::string_view> seen;
  seen.reserve(errors.size());
  for (const std::string& error : errors) {
    if (seen.insert(error).second) unique.push_back(error);
  }
  return unique;
}

}  // namespace sf
