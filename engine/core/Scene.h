#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sf {

class SceneObject;
class Transform;

// A scene: the root objects of one loaded level of the game's structure. Three kinds exist: the
// scene loaded by build index (the active one), the persistent scene that keeps objects across
// loads, and the template store, whose objects are never simulated and only copied.
class Scene {
 public:
  enum class Kind { Loaded, Persistent, Templates };

  Scene(Kind kind, std::string name, int buildIndex)
      : _kind(kind), _name(std::move(name)), _buildIndex(buildIndex) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Kind kind() const { return _kind; }
  const std::string& name() const { return _name; }
  // -1 for scenes that are not loaded by build index.
  int buildIndex() const { return _buildIndex; }
  // Objects of the template store never run: they are never active in the hierarchy.
  bool simulated() const { return _kind != Kind::Templates; }

  const std::vector<Transform*>& rootTransforms() const { return _roots; }
  std::vector<SceneObject*> GetRootObjects() const;
  // An object by "/"-separated path from a root, for example "Canvas/Menu/Start".
  SceneObject* Find(std::string_view path) const;

 private:
  friend class SceneObject;
  friend class Transform;
  Kind _kind;
  std::string _name;
  int _buildIndex;
  std::vector<Transform*> _roots;
};

}  // namespace sf
