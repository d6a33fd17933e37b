/*
 * Looks up a scene's objects from its roots; Transform::Find handles the path below a root.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace sf {

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> objects;
  objects.reserve(_roots.size());
  for (Transform* root : _roots) objects.push_back(&root->gameObject());
  return objects;
}

SceneObject* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  // "Canvas/Menu/Start" splits into "Canvas" and "Menu/Start"; "Canvas" alone leaves rest empty.
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (Transform* root : _roots) {
    if (root->gameObject().name != rootName) continue;
    // Roots may share a name, so a miss under one moves on to the next.
    if (Transform* found = root->Find(rest)) return &found->gameObject();
  }
  return nullptr;
}

}  // namespace sf
