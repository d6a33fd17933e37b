#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentType.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/HookList.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace sf {

class Component;
class SceneObject;
class Transform;

// The engine: owns every scene object, runs the frame in the fixed order below and holds time,
// the random generator, scenes and resources. One engine exists at a time; Engine::Get() finds it.
//
// One frame (Step):
//   1 input is sampled              5 OnUpdate, in creation order
//   2 pending OnStart calls         6 routines whose wait is over resume
//   3 due fixed physics steps       7 OnLateUpdate
//   4 pointer events                8 the front end draws
//                                   9 requested destroys happen, then a requested scene change
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool Exists();

  Time time;
  Random random;
  Resources resources;
  SceneManager scenes{*this};
  // Set by the game to end the run (the back gesture on the menu); the front end's frame loop
  // stops after the frame in which it was set, as when the window is closed.
  bool quitRequested = false;

  // Runs one frame that took realSeconds of wall time (headless runs pass a fixed 1/60).
  void Step(double realSeconds);

  // A new, active object in the active scene, or under parent (and in the parent's scene).
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  SceneObject* CreateObjectIn(Scene& scene, std::string name);
  // Copies an object tree (an object template or a live object) under parent, keeping the copy's
  // own local placement. References inside the tree point into the copy; others stay shared.
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position,
                           const glm::quat& rotation, Transform* parent = nullptr);

  // Destroys an object (with its children) or a component at the end of this frame.
  void Destroy(Object* target);
  // Destroys at once: hooks run now and Refs read empty from here on.
  void DestroyImmediate(Object* target);
  // Moves a root object into the persistent scene, so scene loads keep it.
  void DontDestroyOnLoad(SceneObject& object);

  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);
  const std::vector<EngineSystem*>& systems() const { return _systems; }
  // The first added system of type T (physics, input...), or nullptr. Asked on hot paths (every
  // trigger check, every screen read), so the answer is kept until a system comes or goes.
  template <class T>
  T* FindSystem() const {
    static uint64_t foundAt = 0;  // the _systemsChange it was found at; 0 never
    static T* found = nullptr;
    if (foundAt != _systemsChange) {
      found = nullptr;
      for (EngineSystem* system : _systems) {
        if (auto* typed = dynamic_cast<T*>(system)) {
          found = typed;
          break;
        }
      }
      foundAt = _systemsChange;
    }
    return found;
  }

  RoutineScheduler& routines() { return _routines; }
  // Every live object, in creation order.
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return _objects; }

  // --- used by SceneObject, Component and SceneManager ---
  void RegisterComponent(Component& component);
  // A component became live (enabled on an active object): it starts, or when it has started
  // before, joins the hook lists of its type. Idle: it stopped being live.
  void ComponentBecameLive(Component& component);
  void ComponentBecameIdle(Component& component);
  void DestroySceneObjects(Scene& scene);
  bool building() const { return _buildDepth > 0; }
  // Runs the requested destroys and frees what was destroyed (step 9 of the frame).
  void FlushDestroys();

 private:
  void RunStarts();
  void RunPhysicsSteps();
  void JoinHookLists(Component& component);
  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void CompactLists();
  SceneObject* CloneTree(const SceneObject& source, Scene& scene, std::vector<Object*>& originals,
                         std::vector<Object*>& copies);

  RoutineScheduler _routines{time};
  std::vector<std::unique_ptr<SceneObject>> _objects;
  // Live, started components per every-frame hook, in the order they were added.
  HookList _updateList{kHookUpdate};
  HookList _lateUpdateList{kHookLateUpdate};
  HookList _physicsList{kHookPhysicsStep};
  uint64_t _componentsAdded = 0;
  std::vector<Component*> _startQueue;
  std::vector<Object*> _destroyQueue;
  // Destroyed at once while a list may still point at them; freed at the end of the frame.
  std::vector<std::unique_ptr<SceneObject>> _deadObjects;
  std::vector<std::unique_ptr<Component>> _deadComponents;
  std::vector<SceneObject*> _ownersWithDeadComponents;
  bool _objectsDestroyed = false;
  bool _listsDirty = false;
  int _buildDepth = 0;
  std::vector<EngineSystem*> _systems;
  // Moves whenever any engine's systems change, and when an engine is made or goes: one engine
  // exists at a time, so FindSystem's kept answers are per process.
  static inline uint64_t _systemsChange = 1;
};

}  // namespace sf
