#pragma once

#include <string>
#include <vector>

#include "engine/assets/ContentReader.h"

namespace sf {

class Component;
class Engine;
class Scene;
class SceneObject;
class Transform;
struct ComponentContent;

// Builds object trees from content, in two passes: first every object and component (so that
// every path can resolve), then every component's fields, references and event bindings.
//
// An object node:
//   {"name": "Gun", "active": true, "layer": "Default", "tag": "Untagged",
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Mover", "enabled": true, "fields": {"speed": 3}}],
//    "children": [ ...object nodes... ]}
// or an instance of a template, with only name, active, layer, tag and placement overridable:
//   {"instance": "Templates/Gun", "name": "Left gun", "position": [-1, 0, 0]}
class ObjectTreeReader {
 public:
  ObjectTreeReader(Engine& engine, ContentReader& reader) : _engine(engine), _reader(reader) {}

  // Pass one for the node at the reader's current path. The object lands in `scene`, under
  // `parent` when given. nullptr when the node is too broken to make an object.
  SceneObject* Build(const Json& node, Scene& scene, Transform* parent);
  // Pass two: the fields of every component built so far, resolving paths in the reader's scope.
  void ReadFields();

  // The most objects one file may build, its instances' copies included: templates instancing
  // templates multiply, and a few lines of content must not fill the memory.
  static constexpr size_t kMaxObjects = 50000;
  size_t objectCount() const { return _objectCount; }

 private:
  struct Pending {
    Component* component;
    const ComponentContent* content;
    const Json* fields;
    std::string path;
  };
  bool Count(size_t objects);  // false past kMaxObjects
  void BuildComponents(const Json& list, SceneObject& object);
  void ReadPlacement(const Json& node, SceneObject& object);

  Engine& _engine;
  ContentReader& _reader;
  std::vector<Pending> _pending;
  size_t _objectCount = 0;
  bool _tooMany = false;  // said once per file
};

}  // namespace sf
