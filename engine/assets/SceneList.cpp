/*
 * Registers the scenes named in a list file and turns scene files into live objects. Register
 * validates the list and gives the scene manager one callback per accepted entry; a scene's own
 * file is read only when its callback runs Build. Build parses the file, has BuildFrom create the
 * objects, then asks the current watcher, if there is one, to send later edits to ReloadActive.
 * Problems in content are collected as messages, and the remaining entries or nodes are still
 * processed.
 */
#include "engine/assets/SceneList.h"

#include <set>

#include "engine/assets/AssetWatcher.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/LiveEdits.h"
#include "engine/assets/ObjectTreeReader.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace sf {
namespace {

// Carries an edit of the scene's file over to its objects while it is the active scene; a scene
// loaded later is built from the edited file anyway.
void ReloadActive(const Json& before, const Json& json, ContentReader& reader, int buildIndex) {
  Scene& active = Engine::Get().scenes.activeScene();
  if (active.buildIndex() != buildIndex || !json.is_object() || !json.contains("objects")) return;
  reader.scopeScene = &active;
  auto at = reader.At("objects");
  const Json none = Json::array();
  // An earlier version without "objects" counts as an empty list. The fallback is a named local
  // because this reference must stay valid through ApplyList.
  const Json& old = before.is_object() && before.contains("objects") ? before["objects"] : none;
  LiveEdits::ApplyList(old, json["objects"], active.GetRootObjects(), reader);
  reader.scopeScene = nullptr;
}

}  // namespace

std::vector<SceneList::Entry> SceneList::ReadList(const Json& json, ContentReader& reader) {
  std::vector<Entry> entries;
  if (!ContentFiles::CheckKind(json, "scenes", reader)) return entries;
  auto at = reader.At("scenes");
  const Json list = json.value("scenes", Json());
  if (!list.is_array()) {
    reader.Expected("a list of {\"index\", \"name\", \"scene\"}", list);
    return entries;
  }
  std::set<int> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    auto atEntry = reader.At(i);
    const Json& item = list[i];
    // Size 3 plus the three names rules out extra keys. An index of -1 or 2.0 is refused, and the
    // limit is tested as 64 bits so that the later conversion to int cannot overflow.
    const bool shaped = item.is_object() && item.size() == 3 && item.contains("index") &&
                        item["index"].is_number_unsigned() &&
                        item["index"].get<uint64_t>() <= 1000000 && item.contains("name") &&
                        item["name"].is_string() && item.contains("scene") &&
                        item["scene"].is_string();
    if (!shaped) {
      reader.Expected("{\"index\": a build index from 0, \"name\": text, \"scene\": resource path}",
                      item);
      continue;
    }
    Entry entry{item["index"].get<int>(), item["name"].get<std::string>(),
                item["scene"].get<std::string>()};
    // The first entry keeps the index: with 0, 1, 1 the third is reported and dropped.
    if (!seen.insert(entry.index).second) {
      auto atIndex = reader.At("index");
      reader.Fail("build index " + std::to_string(entry.index) + " is listed twice");
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// False means the list was unreadable or had some error, but its valid entries are registered even
// then. Errors inside scene files don't count, since they surface only on building.
bool SceneList::Register(SceneManager& scenes, const std::string& listPath) {
  ContentTypes::RegisterBuiltInKinds();
  const std::optional<Json> json = ContentFiles::Read(listPath, true);
  if (!json) return false;
  std::vector<std::string> errors;
  ContentReader reader(ContentFiles::Shown(ContentFiles::FileOf(listPath)), errors);
  for (Entry& entry : ReadList(*json, reader)) {
    // The callback outlives this loop, so it copies the path and collects errors in its own
    // vector.
    scenes.Register(entry.index, entry.name, [path = entry.scene](Scene& scene) {
      std::vector<std::string> buildErrors;
      Build(path, scene, buildErrors);
      ContentFiles::LogErrors(buildErrors);
    });
  }
  ContentFiles::LogErrors(errors);
  return errors.empty();
}

// False only for a file that is absent or does not parse; content errors land in `errors` and
// still give true.
bool SceneList::Build(const std::string& path, Scene& scene, std::vector<std::string>& errors) {
  const std::filesystem::path file = ContentFiles::FileOf(path);
  const std::string shown = file.empty() ? path : ContentFiles::Shown(file);
  std::error_code missing;
  if (file.empty() || !std::filesystem::is_regular_file(file, missing)) {
    errors.push_back(shown + ": no such scene file");
    return false;
  }
  const std::optional<Json> json = ContentReader::ParseFile(file, shown, errors);
  if (!json) return false;
  ContentReader reader(shown, errors);
  BuildFrom(*json, scene, reader);
  if (AssetWatcher* watcher = AssetWatcher::Current()) {
    watcher->Watch(nullptr, file, *json,
                   [index = scene.buildIndex()](const Json& before, const Json& edited,
                                                ContentReader& again) {
                     ReloadActive(before, edited, again, index);
                   });
  }
  return true;
}

void SceneList::BuildFrom(const Json& json, Scene& scene, ContentReader& reader) {
  if (!ContentFiles::CheckKind(json, "scene", reader)) return;
  for (const auto& [key, value] : json.items()) {
    if (key == "kind" || key == "objects") continue;
    auto at = reader.At(key);
    reader.Fail("a scene file has only \"kind\" and \"objects\"");
  }
  auto at = reader.At("objects");
  const Json objects = json.value("objects", Json::array());
  if (!objects.is_array()) return reader.Expected("a list of object nodes", objects);
  Engine& engine = Engine::Get();
  // Everything is built under an inactive holder, so no hook runs before the whole scene exists;
  // paths resolve from the holder exactly as they will from the scene's roots.
  SceneObject* holder = engine.CreateObjectIn(scene, "");
  holder->SetActive(false);
  ObjectTreeReader tree(engine, reader);
  for (size_t i = 0; i < objects.size(); ++i) {
    auto atNode = reader.At(i);
    tree.Build(objects[i], scene, &holder->transform());
  }
  reader.scopeRoot = holder;
  reader.scopeScene = &scene;  // for messages: paths name scene objects
  // Fields wait until every node is built, so a path in the first node can name an object in the
  // last.
  tree.ReadFields();
  // Cleared before the holder is destroyed, or the reader would keep a dangling pointer.
  reader.scopeRoot = nullptr;
  reader.scopeScene = nullptr;
  std::vector<std::pair<SceneObject*, bool>> roots;
  // Detaching shortens the child list, so child 0 is each time the next root in file order. Its
  // active flag is saved and switched off first; otherwise leaving the inactive holder would wake
  // it while its siblings are still attached.
  while (holder->transform().childCount() > 0) {
    SceneObject& root = holder->transform().GetChild(0)->gameObject();
    roots.emplace_back(&root, root.activeSelf());
    root.SetActive(false);
    root.transform().SetParent(nullptr, false);
  }
  engine.DestroyImmediate(holder);
  // By now all roots are detached and the holder is gone; a root saved as inactive stays so.
  for (auto& [root, active] : roots) root->SetActive(active);
}

}  // namespace sf
