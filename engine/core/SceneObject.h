#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace sf {

class Component;
class Scene;
class Engine;

// An object in a scene: a name, an active flag (its own and in the hierarchy), a layer, a tag,
// a transform and its components. Objects are made by the Engine (CreateObject, Instantiate) and
// live until destroyed or until their scene is unloaded.
class SceneObject : public Object {
 public:
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  int layer = 0;
  std::string tag = "Untagged";

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  Scene& scene() const { return *_scene; }
  Engine& engine() const { return *_engine; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool CompareTag(std::string_view other) const { return tag == other; }

  // Adds a component. On an active object its OnCreate and OnEnable run before this returns.
  template <class T>
  T* AddComponent();
  // Adds a component made from its type (content files); nullptr if the type cannot be made.
  Component* AddComponent(const ComponentType& type);

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // This object first, then its children depth first in hierarchy order. Inactive objects are
  // skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  // The object's path from its scene root, names joined by "/".
  std::string HierarchyPath() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  SceneObject(Engine& engine, Scene& scene, std::string objectName);

  Component* Attach(std::unique_ptr<Component> component, bool runLifecycle);
  void ReleaseObjectIdentity() { ReleaseIdentity(); }
  void OnParentChanged();
  void AttachToSceneRoots();
  void DetachFromSceneRoots();
  std::vector<Transform*>& SceneRootTransforms();
  void SetSceneRecursive(Scene& scene);
  void RefreshActive();
  void ActivateComponents();
  void DeactivateComponents();

  template <class T>
  static void CollectInChildren(const SceneObject& node, std::vector<T*>& out,
                                bool includeInactive);

  Engine* _engine;
  Scene* _scene;
  Transform _transform{*this};
  std::vector<std::unique_ptr<Component>> _components;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _destroyRequested = false;
  bool _destroyed = false;
};

}  // namespace sf

#include "engine/core/Component.h"

namespace sf {

template <class T>
T* SceneObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component types");
  auto component = std::make_unique<T>();
  component->_type = &ComponentTypeOf<T>();
  return static_cast<T*>(Attach(std::move(component), true));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& component : _components) {
    if (component->_destroyed) continue;
    if (auto* typed = ComponentCast<T>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& component : _components) {
    if (component->_destroyed) continue;
    if (auto* typed = ComponentCast<T>(component.get())) out.push_back(typed);
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (T* found = GetComponent<T>()) return found;
  for (const Transform* child : _transform.children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(const SceneObject& node, std::vector<T*>& out,
                                    bool includeInactive) {
  if (!includeInactive && !node._activeInHierarchy) return;
  node.GetComponents<T>(out);
  for (const Transform* child : node._transform.children()) {
    CollectInChildren(child->gameObject(), out, includeInactive);
  }
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  CollectInChildren(*this, out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* node = &_transform; node != nullptr; node = node->parent()) {
    const SceneObject& object = node->gameObject();
    if (!includeInactive && !object._activeInHierarchy) continue;
    if (T* found = object.GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace sf
