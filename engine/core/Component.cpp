/*
 * Connects a component to its owner and the engine, and turns changes of the enabled flag into
 * live state and hooks. Routine calls go to the engine's scheduler with this component as host.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace sf {

// A copy belongs to no object yet and has run none of its hooks.
Component::Component(const Component& other)
    : Object(other), _type(other._type), _enabled(other._enabled) {}

Component::~Component() = default;

Transform& Component::transform() const { return _owner->transform(); }

Engine& Component::engine() const { return _owner->engine(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Here just the flag is kept; no hook runs on an inactive object.
  if (_destroyed || !_created || !_owner->activeInHierarchy()) return;
  if (enabled && !_live) {
    // Changed before the hook, so isActiveAndEnabled already gives the new answer inside it.
    _live = true;
    OnEnable();
    engine().ComponentBecameLive(*this);
  } else if (!enabled && _live) {
    _live = false;
    engine().ComponentBecameIdle(*this);
    OnDisable();
  }
}

void Component::VisitRefs(RefVisitor& visitor) {
  if (_type != nullptr && _type->visitRefs) _type->visitRefs(*this, visitor);
}

RoutineId Component::StartRoutine(Routine routine) {
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }

void Component::StopAllRoutines() { engine().routines().StopAllOn(*this); }

}  // namespace sf
