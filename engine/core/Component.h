#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace sf {

class SceneObject;
class Transform;
class Engine;

// The base of everything attached to scene objects. The engine calls the hooks at these moments:
//   OnCreate       once, when the object is first active (at once for a component added to an
//                  active object; on first activation for one created inactive)
//   OnEnable       each time it becomes active and enabled
//   OnStart        once, before its first OnUpdate (step 2 of the frame)
//   OnPhysicsStep  every fixed physics step, before the simulation
//   OnUpdate       every frame; OnLateUpdate after every component's OnUpdate
//   OnTriggerEnter when a trigger contact starts; `other` is the other collider
//   OnDisable      each time it stops being active and enabled
//   OnDestroy      once, when destroyed (only if OnCreate ran)
//   OnEdited       its values changed in the content files while the game runs
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  SceneObject& gameObject() const { return *_owner; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, created, and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return _live; }
  const ComponentType& type() const { return *_type; }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnTriggerEnter(Component& other) { (void)other; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnEdited() {}

  // Every Ref the component holds, for copying object templates. The default walks the fields
  // that the content layer reflected; override to add references kept outside reflected fields.
  virtual void VisitRefs(RefVisitor& visitor);

  // Timed routines hosted on this component. Starting runs the routine up to its first wait;
  // on an inactive object it is refused with a warning.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* AddComponent();

 private:
  friend class SceneObject;
  friend class Engine;
  friend class HookList;
  friend class RoutineScheduler;
  template <class T>
  friend T* ComponentCast(Component* component);
  void ReleaseComponentIdentity() { ReleaseIdentity(); }

  SceneObject* _owner = nullptr;
  const ComponentType* _type = nullptr;
  uint64_t _hookOrder = 0;    // when it was added to its object, among all components; 0 = never
  uint8_t _inHookLists = 0;   // the HookBits of the engine's hook lists that hold it
  bool _enabled = true;
  bool _created = false;
  bool _live = false;
  bool _started = false;
  bool _startQueued = false;
  bool _destroyed = false;         // OnDestroy ran; memory goes at the end of the frame
  bool _destroyRequested = false;  // Destroy() was asked; happens at the end of the frame
  int _routineCount = 0;
};

namespace detail {
// Per target type T, one answer per component type index: 0 not asked yet, 1 is a T, 2 is not.
// The answer only depends on the two types, so it is kept for the whole process.
inline constexpr uint32_t kRememberedComponentTypes = 1024;
template <class T>
inline std::atomic<uint8_t> componentIsA[kRememberedComponentTypes];
}  // namespace detail

// dynamic_cast<T*>(component), answered from memory after the first ask per pair of types: a
// scene looks its components up by type every frame, and a failed dynamic_cast walks the whole
// class tree (comparing names) each time. T may be a component class or an interface.
template <class T>
T* ComponentCast(Component* component) {
  if (component == nullptr) return nullptr;
  const ComponentType* type = component->_type;
  if (type == nullptr || type->index >= detail::kRememberedComponentTypes) {
    return dynamic_cast<T*>(component);
  }
  std::atomic<uint8_t>& answer = detail::componentIsA<T>[type->index];
  uint8_t known = answer.load(std::memory_order_relaxed);
  if (known == 0) {
    known = dynamic_cast<T*>(component) != nullptr ? 1 : 2;
    answer.store(known, std::memory_order_relaxed);
  }
  if (known == 2) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(component);  // a component's type is always its exact class
  } else {
    return dynamic_cast<T*>(component);  // across to an interface: the answer is a yes
  }
}

}  // namespace sf

#include "engine/core/SceneObject.h"

namespace sf {

template <class T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _owner->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::AddComponent() {
  return _owner->AddComponent<T>();
}

}  // namespace sf
