/*
 * Builds a template's object tree from parsed content, hands out copies of it, and carries later
 * edits of the file into the tree and its live copies. Load keeps the path on a stack while Read
 * builds through BuildRoot; the watcher's callback enters later through Reload, which builds again
 * and then patches the tracked copies. Two static lists are shared between templates: the stack of
 * paths being built, which RefusalFor searches for cycles, and the list of live templates, which
 * CopiedFrom searches.
 */
#include "engine/assets/ObjectTemplate.h"

#include <algorithm>

#include "engine/assets/AssetWatcher.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/LiveEdits.h"
#include "engine/assets/ObjectTreeReader.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace sf {
namespace {

std::vector<std::string>& BuildingPaths() {
  static std::vector<std::string> paths;
  return paths;
}

// Gives nullptr when the kind is wrong, "root" is missing or the root node cannot be built, and
// `objectCount` is then left unwritten. A stray key is reported but does not stop the build.
SceneObject* BuildRoot(const Json& json, ContentReader& reader, size_t& objectCount) {
  if (!ContentFiles::CheckKind(json, "template", reader)) return nullptr;
  for (const auto& [key, value] : json.items()) {
    if (key == "kind" || key == "root") continue;
    auto at = reader.At(key);
    reader.Fail("a template file has only \"kind\" and \"root\"");
  }
  if (!json.contains("root")) {
    reader.Fail("expected a \"root\" object node");
    return nullptr;
  }
  Engine& engine = Engine::Get();
  ObjectTreeReader tree(engine, reader);
  SceneObject* root = nullptr;
  {
    auto at = reader.At("root");
    root = tree.Build(json["root"], engine.scenes.templateScene(), nullptr);
  }
  if (root == nullptr) return nullptr;
  // Field paths resolve against the reader's scope, so the scope has to point at the finished tree
  // before ReadFields runs.
  reader.scopeRoot = root;
  tree.ReadFields();
  reader.scopeRoot = nullptr;
  objectCount = tree.objectCount();
  return root;
}

// Every template alive, so a copy can be traced back to the one it came from.
std::vector<ObjectTemplate*>& LiveTemplates() {
  static std::vector<ObjectTemplate*> templates;
  return templates;
}

}  // namespace

ObjectTemplate::ObjectTemplate() { LiveTemplates().push_back(this); }

// Compares addresses with the recorded copy roots, so passing a child of a copy gives nullptr.
ObjectTemplate* ObjectTemplate::CopiedFrom(const SceneObject& object) {
  for (ObjectTemplate* each : LiveTemplates()) {
    for (const Ref<SceneObject>& copy : each->_copies) {
      if (copy.Get() == &object) return each;
    }
  }
  return nullptr;
}

const std::vector<std::string>& ObjectTemplate::Building() { return BuildingPaths(); }

std::string ObjectTemplate::RefusalFor(const std::string& path, const std::string& verb) {
  const std::vector<std::string>& building = BuildingPaths();
  const auto cycle = std::find(building.begin(), building.end(), path);
  if (cycle != building.end()) {
    std::string chain;
    // The chain starts at the repeated path, not at the outermost one: while "A", "B" and "C" are
    // being built, asking for "B" prints "B" -> "C" -> "B".
    for (auto it = cycle; it != building.end(); ++it) chain += "\"" + *it + "\" -> ";
    return "a template may not " + verb + " itself: " + chain + Json(path).dump();
  }
  // With 16 paths on the stack, a seventeenth nested template is refused.
  if (building.size() >= kMaxInstanceDepth) {
    return "templates " + verb + " templates deeper than the limit of " +
           std::to_string(kMaxInstanceDepth) + " at " + Json(path).dump();
  }
  return {};
}

ObjectTemplate::BuildScope::BuildScope(std::string path) {
  BuildingPaths().push_back(std::move(path));
}

ObjectTemplate::BuildScope::~BuildScope() { BuildingPaths().pop_back(); }

ObjectTemplate::~ObjectTemplate() {
  std::erase(LiveTemplates(), this);
  ContentTypes::ForgetPath(this);
  // The watch callback holds a raw pointer to this template, so it has to go before the object
  // does.
  AssetWatcher::UnwatchEverywhere(this);
  // At engine shutdown the template store is already gone and the Ref reads empty.
  if (SceneObject* root = _root.Get()) root->engine().DestroyImmediate(root);
}

std::unique_ptr<ObjectTemplate> ObjectTemplate::Read(const Json& json, ContentReader& reader) {
  size_t objectCount = 0;
  SceneObject* root = BuildRoot(json, reader, objectCount);
  if (root == nullptr) return nullptr;
  auto made = std::make_unique<ObjectTemplate>();
  made->_root = root;
  made->_objectCount = objectCount;
  return made;
}

std::unique_ptr<ObjectTemplate> ObjectTemplate::Load(const std::string& path) {
  const std::optional<Json> json = ContentFiles::Read(path, true);
  if (!json) return nullptr;
  const std::filesystem::path file = ContentFiles::FileOf(path);
  std::vector<std::string> errors;
  ContentReader reader(ContentFiles::Shown(file), errors);
  std::unique_ptr<ObjectTemplate> made;
  {
    // The path stays on the stack just for the Read, where instance nodes may load further
    // templates and must see it.
    BuildScope building(path);
    made = Read(*json, reader);
  }
  // Logged before the null check, so a template that fails to build still tells why.
  ContentFiles::LogErrors(errors);
  if (made == nullptr) return nullptr;
  ContentTypes::RememberPath(made.get(), path);
  if (AssetWatcher* watcher = AssetWatcher::Current()) {
    ObjectTemplate* target = made.get();
    watcher->Watch(target, file, *json,
                   [target](const Json& before, const Json& edited, ContentReader& again) {
                     target->Reload(before, edited, again);
                   });
  }
  return made;
}

void ObjectTemplate::Reload(const Json& before, const Json& json, ContentReader& reader) {
  // The template is rebuilt, so later copies get every change, structure included; live copies
  // take only the field values the edit changed (their objects keep their own placement and
  // children, and what play did to them).
  reader.reloading = false;  // the rebuilt template is new: its event lists bind afresh
  size_t objectCount = 0;
  SceneObject* rebuilt = BuildRoot(json, reader, objectCount);
  reader.reloading = true;
  // The old tree still stands here, so an edit that breaks the root leaves the template and its
  // copies as they were.
  if (rebuilt == nullptr) return;
  _objectCount = objectCount;
  if (SceneObject* old = _root.Get()) old->engine().DestroyImmediate(old);
  _root = rebuilt;
  // Dropping dead references first is what lets the loop dereference each copy.
  std::erase_if(_copies, [](const Ref<SceneObject>& copy) { return !copy; });
  for (const Ref<SceneObject>& copy : _copies) {
    auto at = reader.At("root");
    // Paths in edited fields must resolve inside this copy, not inside the template.
    reader.scopeRoot = copy.Get();
    LiveEdits::Apply(before.is_object() ? before.value("root", Json()) : Json(), json["root"],
                     *copy, reader);
    reader.scopeRoot = nullptr;
  }
}

void ObjectTemplate::Track(SceneObject* copy) {
  if (AssetWatcher::Current() == nullptr) return;
  // Dead copies go before the list grows, so a template copied all run long stays bounded.
  if (_copies.size() == _copies.capacity()) {
    // This runs when the next push would reallocate, which spreads the cost of the sweep: with 8
    // of 8 slots used and 3 dead, 5 stay and the new copy fits without growth.
    std::erase_if(_copies, [](const Ref<SceneObject>& each) { return !each; });
  }
  _copies.push_back(copy);
}

SceneObject* ObjectTemplate::Instantiate(Transform* parent) {
  SceneObject* root = _root.Get();
  if (root == nullptr) return nullptr;
  // Copying through the engine directly would skip Track, and edits of the file would not reach
  // that copy.
  SceneObject* copy = root->engine().Instantiate(*root, parent);
  Track(copy);
  return copy;
}

SceneObject* ObjectTemplate::Instantiate(const glm::vec3& position, const glm::quat& rotation,
                                         Transform* parent) {
  SceneObject* root = _root.Get();
  if (root == nullptr) return nullptr;
  SceneObject* copy = root->engine().Instantiate(*root, position, rotation, parent);
  Track(copy);
  return copy;
}

}  // namespace sf
