#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/ContentReader.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace sf {

class Transform;

// An object template: a tree of objects kept in the engine's template store, never simulated,
// copied by Instantiate. Loaded by resource path from {"kind": "template", "root": {object}}.
// Changing the template's objects in memory changes every later copy; a copy's references to
// objects inside the template point into the copy.
class ObjectTemplate {
 public:
  ObjectTemplate();
  ObjectTemplate(const ObjectTemplate&) = delete;
  ObjectTemplate& operator=(const ObjectTemplate&) = delete;
  ~ObjectTemplate();

  SceneObject* root() const { return _root.Get(); }
  // While content is watched: the template that `object` is a live copy of (the copy's root),
  // else nullptr. Tools that write edits back to content find a copy's file this way.
  static ObjectTemplate* CopiedFrom(const SceneObject& object);
  // How many objects a copy makes (the root and everything under it).
  size_t objectCount() const { return _objectCount; }

  // How deep templates may instance templates that instance templates.
  static constexpr size_t kMaxInstanceDepth = 16;
  // The resource paths of the templates being built right now, outermost first. A template that
  // instances one of them instances itself (directly or through others) and would never finish.
  static const std::vector<std::string>& Building();
  // Why the template at `path` cannot be loaded from inside the ones being built now: it is one
  // of them, so it would instance (or name in a field) itself, directly or through others, and
  // never finish; or the chain is already kMaxInstanceDepth deep. Empty when it can be. `verb`
  // says how it is asked for ("instance", "refer to"), for the message.
  static std::string RefusalFor(const std::string& path, const std::string& verb);
  class BuildScope {
   public:
    explicit BuildScope(std::string path);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
  };

  // A copy in the active scene, or under parent. While content is watched for edits (development
  // mode), copies made here get their components' fields reloaded too.
  SceneObject* Instantiate(Transform* parent = nullptr);
  SceneObject* Instantiate(const glm::vec3& position, const glm::quat& rotation,
                           Transform* parent = nullptr);

  // The Resources loader: the template at a resource path, nullptr when there is no such file
  // or its root cannot be made; other faults are logged and the rest of the template loads.
  static std::unique_ptr<ObjectTemplate> Load(const std::string& path);
  // Builds a template from a parsed file; faults go to the reader.
  static std::unique_ptr<ObjectTemplate> Read(const Json& json, ContentReader& reader);

 private:
  void Track(SceneObject* copy);
  void Reload(const Json& before, const Json& json, ContentReader& reader);

  Ref<SceneObject> _root;
  size_t _objectCount = 0;
  std::vector<Ref<SceneObject>> _copies;
};

}  // namespace sf
