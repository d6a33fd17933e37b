/*
 * Keeps the active state of a scene object and runs the lifecycle hooks of its components.
 * SetActive and a change of parent both end in RefreshActive, which works out the effective flag,
 * starts or stops the components and then has the children do the same. Hooks can call back into
 * these methods, so state flags are set before a hook runs and are tested again after OnCreate.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace sf {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string objectName)
    : name(std::move(objectName)), _engine(&engine), _scene(&scene) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActive();
}

Component* SceneObject::AddComponent(const ComponentType& type) {
  if (type.create == nullptr) {
    Log::Error("Component type \"" + type.name + "\" cannot be created from content");
    return nullptr;
  }
  std::unique_ptr<Component> component(type.create());
  component->_type = &type;
  return Attach(std::move(component), true);
}

// With runLifecycle false, or on an inactive object, the component is only stored and registered;
// _created stays false so that ActivateComponents can run OnCreate later.
Component* SceneObject::Attach(std::unique_ptr<Component> component, bool runLifecycle) {
  Component* added = component.get();
  added->_owner = this;
  _components.push_back(std::move(component));
  _engine->RegisterComponent(*added);
  if (!runLifecycle || !_activeInHierarchy) return added;
  added->_created = true;
  added->OnCreate();
  // OnCreate may have deactivated the object, or disabled, enabled or destroyed the component, so
  // nothing tested before it still holds.
  if (_activeInHierarchy && added->_enabled && !added->_live && !added->_destroyed) {
    added->_live = true;
    added->OnEnable();
    _engine->ComponentBecameLive(*added);
  }
  return added;
}

void SceneObject::RefreshActive() {
  const Transform* parent = _transform.parent();
  const bool shouldBeActive = _activeSelf && !_destroyed && _scene->simulated() &&
                              !_engine->building() &&
                              (parent == nullptr || parent->gameObject()._activeInHierarchy);
  // An unchanged flag ends the walk here, leaving the subtree untouched.
  if (shouldBeActive == _activeInHierarchy) return;
  _activeInHierarchy = shouldBeActive;
  if (shouldBeActive) {
    ActivateComponents();
  } else {
    DeactivateComponents();
  }
  // Index loop: a hook may have re-parented or added children meanwhile.
  for (size_t i = 0; i < _transform.childCount(); ++i) {
    _transform.GetChild(i)->gameObject().RefreshActive();
  }
}

void SceneObject::ActivateComponents() {
  // The size is read again on each pass because a hook may add components. Those have already run
  // their hooks in Attach, and the flags below keep them from running twice.
  for (size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
    Component* component = _components[i].get();
    if (component->_destroyed) continue;
    if (!component->_created) {
      component->_created = true;
      component->OnCreate();
    }
    if (_activeInHierarchy && component->_enabled && !component->_live && !component->_destroyed) {
      component->_live = true;
      component->OnEnable();
      _engine->ComponentBecameLive(*component);
    }
  }
}

void SceneObject::DeactivateComponents() {
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* component = _components[i].get();
    if (component->_live) {
      // Cleared before OnDisable, so a nested deactivation from the hook cannot call it again.
      component->_live = false;
      _engine->ComponentBecameIdle(*component);
      component->OnDisable();
    }
    _engine->routines().StopAllOn(*component);
  }
}

void SceneObject::OnParentChanged() {
  const Transform* parent = _transform.parent();
  if (parent != nullptr && &parent->gameObject().scene() != _scene) {
    // The scene must change first, since RefreshActive asks it whether it is simulated.
    SetSceneRecursive(parent->gameObject().scene());
  }
  RefreshActive();
}

void SceneObject::SetSceneRecursive(Scene& scene) {
  _scene = &scene;
  for (Transform* child : _transform.children()) child->gameObject().SetSceneRecursive(scene);
}

void SceneObject::AttachToSceneRoots() { _scene->_roots.push_back(&_transform); }

// Relies on _scene still being the old scene, which holds because Transform::SetParent detaches
// before it calls OnParentChanged.
void SceneObject::DetachFromSceneRoots() {
  auto& roots = _scene->_roots;
  auto found = std::find(roots.begin(), roots.end(), &_transform);
  if (found != roots.end()) roots.erase(found);
}

std::vector<Transform*>& SceneObject::SceneRootTransforms() { return _scene->_roots; }

std::string SceneObject::HierarchyPath() const {
  std::string path = name;
  for (const Transform* node = _transform.parent(); node != nullptr; node = node->parent()) {
    path = node->gameObject().name + "/" + path;
  }
  return path;
}

}  // namespace sf
