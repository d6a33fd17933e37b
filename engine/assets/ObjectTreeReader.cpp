/*
 * Turns object nodes into objects with components, and reads the components' fields in a later
 * pass. Build recurses through the children, copies a template where a node is an instance, and
 * queues each "fields" value it meets; ReadFields then works through that queue. A caller runs
 * Build, points the reader's scope at the result, then calls ReadFields, keeping the Json alive
 * throughout because the queue points into it. The object count is shared by the whole recursion,
 * so the limit holds for the tree and not per node.
 */
#include "engine/assets/ObjectTreeReader.h"

#include <algorithm>

#include "engine/assets/ContentTypes.h"
#include "engine/assets/LayerNames.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace sf {
namespace {

constexpr const char* kObjectKeys[] = {"name",  "active",   "layer",      "tag",     "position",
                                       "rotation", "scale", "components", "children", "instance"};

// The answer depends on the kind of node: "children" is accepted on a plain object node and
// refused on an instance.
bool IsObjectKey(const std::string& key, bool instance) {
  for (const char* known : kObjectKeys) {
    if (key != known) continue;
    return !instance || (key != "components" && key != "children");
  }
  return false;
}

}  // namespace

SceneObject* ObjectTreeReader::Build(const Json& node, Scene& scene, Transform* parent) {
  if (!node.is_object()) {
    _reader.Expected("an object node {\"name\", \"components\", \"children\", ...}", node);
    return nullptr;
  }
  const bool instance = node.contains("instance");
  // Unknown keys are reported one by one, and the build goes on.
  for (const auto& [key, value] : node.items()) {
    if (IsObjectKey(key, instance)) continue;
    auto at = _reader.At(key);
    _reader.Fail(instance ? "an instance takes only name, active, layer, tag, position, rotation "
                            "and scale"
                          : "an object node has no \"" + key + "\"");
  }
  SceneObject* object = nullptr;
  if (instance) {
    auto at = _reader.At("instance");
    const Json& path = node["instance"];
    if (!path.is_string()) {
      _reader.Expected("the resource path of a template", path);
      return nullptr;
    }
    if (parent == nullptr) {
      // Only a template's root has no parent: it would be a copy living outside any tree.
      _reader.Fail("a template's root is an object node, not an instance");
      return nullptr;
    }
    const std::string target = path.get<std::string>();
    // This has to come before the Load below: loading a template that is still being built would
    // start building it again, without end.
    if (const std::string refused = ObjectTemplate::RefusalFor(target, "instance");
        !refused.empty()) {
      _reader.Fail(refused);
      return nullptr;
    }
    ObjectTemplate* original = _engine.resources.Load<ObjectTemplate>(target);
    if (original == nullptr || original->root() == nullptr) {
      _reader.Fail("expected the resource path of a template, nothing loads from " + path.dump());
      return nullptr;
    }
    // Counted before copying, so an instance that would pass the limit makes no objects.
    if (!Count(original->objectCount())) return nullptr;
    // The caller hands an inactive parent, so no hook of the copy runs before the whole tree
    // (and its references) exists.
    object = original->Instantiate(parent);
  } else {
    // A missing or non-text name is reported, but the object is still made, with an empty name, so
    // faults further down its tree are found too.
    std::string name;
    {
      auto at = _reader.At("name");
      if (!node.contains("name") || !node["name"].is_string()) {
        _reader.Expected("a text: every object has a \"name\"",
                         node.contains("name") ? node["name"] : Json());
      } else {
        name = node["name"].get<std::string>();
      }
    }
    if (!Count(1)) return nullptr;
    object = _engine.CreateObjectIn(scene, std::move(name));
    if (parent != nullptr) object->transform().SetParent(parent, false);
  }
  ReadPlacement(node, *object);
  if (node.contains("components")) {
    auto at = _reader.At("components");
    BuildComponents(node["components"], *object);
  }
  if (node.contains("children")) {
    auto at = _reader.At("children");
    const Json& children = node["children"];
    if (!children.is_array()) {
      _reader.Expected("a list of object nodes", children);
    } else {
      for (size_t i = 0; i < children.size(); ++i) {
        auto atChild = _reader.At(i);
        // The result is ignored on purpose: a child that cannot be made has been reported, and its
        // siblings are still built.
        Build(children[i], scene, &object->transform());
      }
    }
  }
  return object;
}

bool ObjectTreeReader::Count(size_t objects) {
  // A refused request adds nothing to the count. With 49900 objects built, an instance of 300 is
  // refused, yet a single object after it still fits.
  if (_objectCount + objects <= kMaxObjects) {
    _objectCount += objects;
    return true;
  }
  if (!_tooMany) {
    _reader.Fail("the file builds more objects than the limit of " + std::to_string(kMaxObjects) +
                 "; the rest is left out");
  }
  _tooMany = true;
  return false;
}

// Keys that the node lacks leave the object's present values alone. For an instance those are the
// values copied from the template, so a node with just "position" keeps the template's rotation
// and scale.
void ObjectTreeReader::ReadPlacement(const Json& node, SceneObject& object) {
  if (node.contains("name") && node["name"].is_string()) object.name = node["name"].get<std::string>();
  if (node.contains("active")) {
    auto at = _reader.At("active");
    bool active = object.activeSelf();
    content::ReadBool(node["active"], active, _reader);
    object.SetActive(active);
  }
  if (node.contains("layer")) {
    auto at = _reader.At("layer");
    const Json& layer = node["layer"];
    // A number is not accepted as a layer: anything but text becomes -1 and takes the same error
    // as an unknown name, and the object keeps its layer.
    const int number = layer.is_string() ? LayerNames::ToLayer(layer.get<std::string>()) : -1;
    if (number < 0) {
      _reader.Expected("a layer name from Layers.json", layer);
    } else {
      object.layer = number;
    }
  }
  if (node.contains("tag")) {
    auto at = _reader.At("tag");
    content::ReadText(node["tag"], object.tag, _reader);
  }
  Transform& transform = object.transform();
  glm::vec3 position = transform.localPosition();
  glm::quat rotation = transform.localRotation();
  glm::vec3 scale = transform.localScale();
  if (node.contains("position")) {
    auto at = _reader.At("position");
    content::ReadFloats(node["position"], &position[0], 3, _reader);
  }
  if (node.contains("rotation")) {
    auto at = _reader.At("rotation");
    content::ReadRotation(node["rotation"], rotation, _reader);
  }
  if (node.contains("scale")) {
    auto at = _reader.At("scale");
    content::ReadFloats(node["scale"], &scale[0], 3, _reader);
  }
  transform.SetLocalPositionAndRotation(position, rotation);
  transform.SetLocalScale(scale);
}

void ObjectTreeReader::BuildComponents(const Json& list, SceneObject& object) {
  if (!list.is_array()) return _reader.Expected("a list of components", list);
  for (size_t i = 0; i < list.size(); ++i) {
    auto at = _reader.At(i);
    const Json& node = list[i];
    // The order of the tests matters: indexing a const Json by a key it lacks is undefined, so
    // contains comes before the lookup.
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
      _reader.Expected("a component {\"type\", \"enabled\"?, \"fields\"?}", node);
      continue;
    }
    // Skipping waits until the type has been looked up, so an entry with both a stray key and an
    // unknown type gets both messages.
    bool bad = false;
    for (const auto& [key, value] : node.items()) {
      if (key == "type" || key == "enabled" || key == "fields") continue;
      auto atKey = _reader.At(key);
      _reader.Fail("a component has only \"type\", \"enabled\" and \"fields\"");
      bad = true;
    }
    const std::string typeName = node["type"].get<std::string>();
    const ComponentContent* content = ContentTypes::FindComponent(typeName);
    if (content == nullptr) {
      auto atType = _reader.At("type");
      _reader.Fail("expected a registered component type, got \"" + typeName + "\"");
      continue;
    }
    if (bad) continue;
    Component* component = object.AddComponent(*content->type);
    if (component == nullptr) {
      _reader.Fail("the component type \"" + typeName + "\" cannot be made from content");
      continue;
    }
    if (node.contains("enabled")) {
      auto atEnabled = _reader.At("enabled");
      bool enabled = true;
      content::ReadBool(node["enabled"], enabled, _reader);
      component->SetEnabled(enabled);
    }
    if (node.contains("fields")) {
      auto atFields = _reader.At("fields");
      // The path is stored as text because the scopes that form it end with this loop, while the
      // second pass still needs it for its messages. The component must stay alive until then.
      _pending.push_back({component, content, &node["fields"], _reader.path()});
    }
  }
}

// Runs in build order, so an object's own components come before those of its children. Components
// inside an instance's copy are not queued here: their fields were read when their own template
// was built.
void ObjectTreeReader::ReadFields() {
  for (const Pending& pending : _pending) {
    auto at = _reader.AtPath(pending.path);
    pending.content->record->Read(*pending.fields, pending.content->cast(*pending.component),
                                  _reader);
  }
  // Emptied so that a second call reads nothing twice and no pointers into the Json are kept.
  _pending.clear();
}

}  // namespace sf
