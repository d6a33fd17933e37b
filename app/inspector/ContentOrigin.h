#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/assets/ContentReader.h"

namespace sf {
class Scene;
class SceneObject;
}  // namespace sf

namespace stickfall {

// Where a live object is described in content: the file and the JSON node of its components,
// and the node that names and places it. The two differ for an instance's root: its placement is
// the instance line of the file that instances it, its components are the template's root.
struct ContentPlace {
  std::string resource;  // "Shooting/Player Rig": the file holding the object's components
  std::string node;      // JSON pointer of its object node there: "/root/children/2"
  // Empty for a template copy the game made at run time: no file places it.
  std::string placementResource;
  std::string placementNode;
  bool found() const { return !resource.empty(); }
};

// Traces live objects back to the content files they were built from, by walking the files the
// way the loader built them: a scene's roots by name, children by name (the n-th child of a name
// is the n-th node of that name), instance nodes into their templates. Objects the game copied
// from a template at run time are traced through ObjectTemplate::CopiedFrom, which knows its
// copies only while content is watched. Files are read from disk once per ContentOrigin.
class ContentOrigin {
 public:
  // Nullopt, with `why` set, for an object no content file describes (made by code, or moved
  // into the persistent scene).
  std::optional<ContentPlace> Find(const sf::SceneObject& object, std::string& why);

  // The parsed file of a resource path, read once; nullptr when it cannot be read.
  sf::Json* File(const std::string& resource);

 private:
  std::string ScenePath(const sf::Scene& scene);
  // The name an object node gives its object: its own, or its template root's for an instance.
  std::string NodeName(const sf::Json& node);

  std::map<std::string, std::optional<sf::Json>> _files;
  std::optional<sf::Json> _sceneList;
};

}  // namespace stickfall
