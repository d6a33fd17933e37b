/*
 * Runs the frame and owns the scene objects. Step sets the order in which systems, starts,
 * physics, updates and routines take their turn, with destroys and scene loads at the end. Copying
 * holds hooks back through _buildDepth until the new tree is whole. Destroying has two stages:
 * hooks run and identities are released first, and CompactLists frees the memory later, once
 * nothing in the engine's lists points at it.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace sf {
namespace {

Engine* gCurrent = nullptr;

// Points references at copies when they pointed at an original inside the copied tree. The pairs
// are sorted by original, only ever searched: one buffer in place of a node per object.
using CopyPairs = std::vector<std::pair<const Object*, Object*>>;
class CopyRemap : public RefVisitor {
 public:
  explicit CopyRemap(const CopyPairs& pairs) : _pairs(pairs) {}
  void Visit(RefBase& ref) override {
    const Object* original = ref.GetObject();
    // The search gives the first pair not below the key, so equality still has to be tested. A
    // reference to something outside the copied tree, or to nothing, finds no match and stays as
    // it is.
    auto found = std::lower_bound(
        _pairs.begin(), _pairs.end(), original,
        [](const std::pair<const Object*, Object*>& pair, const Object* key) {
          return std::less<const Object*>()(pair.first, key);
        });
    if (found != _pairs.end() && found->first == original) ref.Set(found->second);
  }

 private:
  // Held by reference: the pairs must outlive this object and stay sorted while it is used.
  const CopyPairs& _pairs;
};

// Every component of the tree, parents' first, in the order the copy was made.
void RemapTree(SceneObject& object, CopyRemap& remap) {
  for (const auto& component : object.components()) component->VisitRefs(remap);
  for (Transform* child : object.transform().children()) RemapTree(child->gameObject(), remap);
}

}  // namespace

Engine::Engine() {
  SF_ASSERT(gCurrent == nullptr, "only one engine may exist at a time");
  gCurrent = this;
  ++_systemsChange;
}

Engine::~Engine() {
  // Done while gCurrent is still set, so destroy hooks that run here can still call Engine::Get.
  scenes.UnloadAll();
  FlushDestroys();
  gCurrent = nullptr;
  ++_systemsChange;
}

Engine& Engine::Get() {
  SF_ASSERT(gCurrent != nullptr, "no engine exists");
  return *gCurrent;
}

bool Engine::Exists() { return gCurrent != nullptr; }

// Starts come before physics and updates because RunStarts is what puts a new component into the
// hook lists. A component that first becomes live during OnUpdate therefore gets OnStart in the
// next Step. A Destroy asked for in an update takes effect after Draw.
void Engine::Step(double realSeconds) {
  time.BeginFrame(realSeconds);
  for (EngineSystem* system : _systems) system->SampleInput();
  RunStarts();
  RunPhysicsSteps();
  for (EngineSystem* system : _systems) system->DeliverPointerEvents();
  _updateList.Run<&Component::OnUpdate>();
  _routines.ResumeDue();
  _lateUpdateList.Run<&Component::OnLateUpdate>();
  for (EngineSystem* system : _systems) system->Draw();
  FlushDestroys();
  scenes.ProcessLoads();
  time.EndFrame();
}

void Engine::RunStarts() {
  // Components that become live during an OnStart are started in this same pass.
  for (size_t i = 0; i < _startQueue.size(); ++i) {
    // Read by index, because OnStart may add to the queue and move its storage.
    Component* component = _startQueue[i];
    // Cleared before the test, so a component skipped for being idle can queue again when it next
    // becomes live.
    component->_startQueued = false;
    if (component->_destroyed || !component->_live || component->_started) continue;
    component->_started = true;
    // Joined before the hook, so if OnStart disables the component, ComponentBecameIdle finds its
    // list bits already set.
    JoinHookLists(*component);
    component->OnStart();
  }
  _startQueue.clear();
}

void Engine::RunPhysicsSteps() {
  // A frame may owe no step or several. With 3 due, the whole block runs three times, and each
  // simulation has its events delivered before the next step begins.
  const int steps = time.TakeDuePhysicsSteps();
  for (int step = 0; step < steps; ++step) {
    time.SetInPhysicsStep(true);
    _physicsList.Run<&Component::OnPhysicsStep>();
    for (EngineSystem* system : _systems) system->SimulatePhysics(time.fixedDeltaTime());
    for (EngineSystem* system : _systems) system->DeliverPhysicsEvents();
    time.SetInPhysicsStep(false);
  }
}

void Engine::RegisterComponent(Component& component) {
  // The hook lists keep this order: a component's place is where it was added, however often
  // it comes and goes.
  component._hookOrder = ++_componentsAdded;
}

void Engine::JoinHookLists(Component& component) {
  // Without a type nothing is known about the overrides, so the component joins all three lists. A
  // type that overrides OnUpdate and OnPhysicsStep has hooks 1 + 4 = 5 and joins the first and the
  // last.
  const uint8_t hooks = component._type != nullptr ? component._type->hooks : 0xFF;
  if (hooks & kHookUpdate) _updateList.Join(component);
  if (hooks & kHookLateUpdate) _lateUpdateList.Join(component);
  if (hooks & kHookPhysicsStep) _physicsList.Join(component);
}

void Engine::ComponentBecameLive(Component& component) {
  if (component._started) {
    JoinHookLists(component);
    return;
  }
  // One entry is enough: a component enabled, disabled and enabled again before RunStarts is still
  // queued once.
  if (component._startQueued) return;
  component._startQueued = true;
  _startQueue.push_back(&component);
}

// The lists are not told which component left, only that one did; idle members are dropped in
// CompactLists.
void Engine::ComponentBecameIdle(Component& component) {
  if (component._inHookLists & kHookUpdate) _updateList.NoteLeft();
  if (component._inHookLists & kHookLateUpdate) _lateUpdateList.NoteLeft();
  if (component._inHookLists & kHookPhysicsStep) _physicsList.NoteLeft();
}

SceneObject* Engine::CreateObjectIn(Scene& scene, std::string name) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, scene, std::move(name)));
  SceneObject* created = object.get();
  // _objects is the owner. The plain pointer stays good while the vector grows, since only the
  // unique_ptrs move, and lasts until CompactLists frees the object.
  _objects.push_back(std::move(object));
  created->AttachToSceneRoots();
  created->RefreshActive();
  return created;
}

SceneObject* Engine::CreateObject(std::string name, Transform* parent) {
  Scene& scene = parent != nullptr ? parent->gameObject().scene() : scenes.activeScene();
  SceneObject* created = CreateObjectIn(scene, std::move(name));
  if (parent != nullptr) created->transform().SetParent(parent, false);
  return created;
}

// Copies depth first: the object, its components, then its children. Each original and its copy go
// to the same index of the two vectors. The caller must hold _buildDepth up, because references in
// the copies still point at the originals.
SceneObject* Engine::CloneTree(const SceneObject& source, Scene& scene,
                               std::vector<Object*>& originals, std::vector<Object*>& copies) {
  SceneObject* copy = CreateObjectIn(scene, source.name);
  copy->layer = source.layer;
  copy->tag = source.tag;
  copy->_activeSelf = source._activeSelf;
  const Transform& from = source.transform();
  copy->transform().SetLocalPositionAndRotation(from.localPosition(), from.localRotation());
  copy->transform().SetLocalScale(from.localScale());
  originals.push_back(const_cast<SceneObject*>(&source));
  copies.push_back(copy);
  for (const auto& component : source._components) {
    if (component->_destroyed) continue;
    if (component->_type == nullptr || component->_type->clone == nullptr) {
      Log::Error("Cannot copy a component of \"" + source.name + "\": its type is not copyable");
      // Only this component is left out; the rest of the tree is still copied.
      continue;
    }
    Component* cloned = copy->Attach(
        std::unique_ptr<Component>(component->_type->clone(*component)), false);
    originals.push_back(component.get());
    copies.push_back(cloned);
  }
  for (const Transform* child : from.children()) {
    SceneObject* childCopy = CloneTree(child->gameObject(), scene, originals, copies);
    childCopy->transform().SetParent(&copy->transform(), false);
  }
  return copy;
}

SceneObject* Engine::Instantiate(const SceneObject& original, Transform* parent) {
  Scene& scene = parent != nullptr ? parent->gameObject().scene() : scenes.activeScene();
  std::vector<Object*> originals;
  std::vector<Object*> copies;
  ++_buildDepth;  // no hook runs until the whole copy exists and points into itself
  SceneObject* root = CloneTree(original, scene, originals, copies);
  CopyPairs pairs;
  pairs.reserve(originals.size());
  for (size_t i = 0; i < originals.size(); ++i) pairs.emplace_back(originals[i], copies[i]);
  // CopyRemap searches by halves, so the order must come from the same std::less it uses.
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    return std::less<const Object*>()(a.first, b.first);
  });
  CopyRemap remap(pairs);
  // Every component of the copy is one just cloned: no hook has run in it yet.
  RemapTree(*root, remap);
  if (parent != nullptr) root->transform().SetParent(parent, false);
  // Lowered before RefreshActive, which wakes the copy. Under the overload with a position, the
  // depth goes 1, 2, then back to 1 here, so waking waits until that overload has placed the root
  // and reached 0.
  --_buildDepth;
  root->RefreshActive();
  return root;
}

SceneObject* Engine::Instantiate(const SceneObject& original, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent) {
  // The placement is set while the copy is still being built, so its OnCreate sees it.
  ++_buildDepth;
  SceneObject* root = Instantiate(original, parent);
  root->transform().SetPositionAndRotation(position, rotation);
  --_buildDepth;
  root->RefreshActive();
  return root;
}

void Engine::Destroy(Object* target) {
  if (target == nullptr || !target->IsAlive()) return;
  if (auto* object = dynamic_cast<SceneObject*>(target)) {
    if (object->_destroyRequested) return;
    // Keeps a target to one place in the queue however often Destroy is called; the hooks wait for
    // FlushDestroys.
    object->_destroyRequested = true;
  } else if (auto* component = dynamic_cast<Component*>(target)) {
    if (component->_destroyRequested) return;
    component->_destroyRequested = true;
  }
  _destroyQueue.push_back(target);
}

// Hooks run before this returns, but the memory stays until CompactLists, so a component may
// destroy itself from its own hook.
void Engine::DestroyImmediate(Object* target) {
  if (target == nullptr || !target->IsAlive()) return;
  if (auto* object = dynamic_cast<SceneObject*>(target)) {
    DestroyObjectNow(*object);
  } else if (auto* component = dynamic_cast<Component*>(target)) {
    DestroyComponentNow(*component);
  }
}

void Engine::DestroyObjectNow(SceneObject& object) {
  if (object._destroyed) return;
  // Set before any hook runs, so a nested destroy of the same object returns at once.
  object._destroyed = true;
  object.RefreshActive();  // OnDisable down the tree, routines ended
  // OnDestroy down the tree, parents first; only components whose OnCreate ran get one.
  std::vector<SceneObject*> subtree{&object};
  // The list grows while it is walked, level by level. A root with children A and B, where A has a
  // child C, gives root, A, B, C.
  for (size_t i = 0; i < subtree.size(); ++i) {
    SceneObject* node = subtree[i];
    node->_destroyed = true;
    for (size_t c = 0; c < node->_components.size(); ++c) {
      Component* component = node->_components[c].get();
      if (component->_destroyed) continue;
      component->_destroyed = true;
      _routines.StopAllOn(*component);
      if (component->_created) component->OnDestroy();
    }
    for (Transform* child : node->transform().children()) subtree.push_back(&child->gameObject());
  }
  // Only the top object is unlinked; those below keep their links to each other and go together.
  if (object.transform().parent() != nullptr) {
    object.transform().Detach();
  } else {
    object.DetachFromSceneRoots();
  }
  // Identities go after the last OnDestroy, so no hook meets a tree that is already half released.
  for (SceneObject* node : subtree) {
    for (auto& component : node->_components) component->ReleaseComponentIdentity();
    node->ReleaseObjectIdentity();
  }
  _objectsDestroyed = true;
  _listsDirty = true;
}

void Engine::DestroyComponentNow(Component& component) {
  if (component._destroyed) return;
  if (component._live) {
    component._live = false;
    ComponentBecameIdle(component);
    component.OnDisable();
  }
  component._destroyed = true;
  _routines.StopAllOn(component);
  if (component._created) component.OnDestroy();
  component.ReleaseComponentIdentity();
  // An owner that loses two components is noted twice; the second visit in CompactLists finds
  // nothing left to move.
  _ownersWithDeadComponents.push_back(component._owner);
  _listsDirty = true;
}

void Engine::DestroySceneObjects(Scene& scene) {
  // A copy, because DestroyObjectNow takes each root out of the scene's own list.
  const std::vector<Transform*> roots = scene.rootTransforms();
  for (Transform* root : roots) DestroyObjectNow(root->gameObject());
}

void Engine::FlushDestroys() {
  // Destroy hooks may ask for more destroys; those happen in this same flush.
  for (size_t i = 0; i < _destroyQueue.size(); ++i) {
    Object* target = _destroyQueue[i];
    // The target may already have gone through DestroyImmediate or with its parent. Its memory is
    // still there to ask, as it is freed only after the queue is emptied.
    if (!target->IsAlive()) continue;
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
      DestroyObjectNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      DestroyComponentNow(*component);
    }
  }
  _destroyQueue.clear();
  if (_listsDirty) CompactLists();
}

// The lists that merely point at components are cleaned first, then the owners let go. Freeing
// first would leave dangling pointers in the lists.
void Engine::CompactLists() {
  const auto isDead = [](const Component* component) { return component->_destroyed; };
  // Destroyed components are never live, so dropping the idle ones drops them before they go.
  _updateList.DropIdle();
  _lateUpdateList.DropIdle();
  _physicsList.DropIdle();
  std::erase_if(_startQueue, isDead);
  // Components destroyed on their own leave their object now; those of destroyed objects go with
  // the object below.
  for (SceneObject* owner : _ownersWithDeadComponents) {
    if (owner->_destroyed) continue;
    for (auto& component : owner->_components) {
      // Moved aside and freed later, so no destructor runs while the owner's vector is being
      // walked. The null left behind is erased below, which keeps the others in order.
      if (component && component->_destroyed) _deadComponents.push_back(std::move(component));
    }
    std::erase(owner->_components, nullptr);
  }
  _ownersWithDeadComponents.clear();
  _deadComponents.clear();
  if (_objectsDestroyed) {
    for (auto& object : _objects) {
      if (object->_destroyed) _deadObjects.push_back(std::move(object));
    }
    std::erase(_objects, nullptr);
    _objectsDestroyed = false;
  }
  _deadObjects.clear();
  _listsDirty = false;
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
  if (object.transform().parent() != nullptr) {
    Log::Warning("DontDestroyOnLoad only works for root objects: \"" + object.name + "\"");
    return;
  }
  Scene& persistent = scenes.persistentScene();
  if (&object.scene() == &persistent) return;
  // The object must leave its old scene's roots while it still belongs to that scene; then the
  // whole subtree changes scene and the root joins the new one.
  object.DetachFromSceneRoots();
  object.SetSceneRecursive(persistent);
  object.AttachToSceneRoots();
}

void Engine::AddSystem(EngineSystem& system) {
  if (std::find(_systems.begin(), _systems.end(), &system) == _systems.end()) {
    _systems.push_back(&system);
    ++_systemsChange;
  }
}

void Engine::RemoveSystem(EngineSystem& system) {
  std::erase(_systems, &system);
  // Counts up even when the system was not in the list, whereas adding a system twice changes
  // nothing.
  ++_systemsChange;
}

}  // namespace sf
