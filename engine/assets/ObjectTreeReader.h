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

 private:
  struct Pending {
    Component* component;
    const ComponentContent* content;
    const Json* fields;
    std::string path;
  };
  void BuildComponents(const Json& list, SceneObject& object);
  void ReadPlacement(const Json& node, SceneObject& object);

  Engine& _engine;
  ContentReader& _reader;
  std::vector<Pending> _pending;
};

}  // namespace sf
