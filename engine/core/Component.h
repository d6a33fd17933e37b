#pragma once

#include <cstdint>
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
