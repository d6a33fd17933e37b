#include "game/enemies/WavePool.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/BossManager.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/StickmanEnemy.h"
#include "game/enemies/StickmanHolder.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/flow/LevelSpawnManager.h"

namespace stickfall {
namespace {

// The animator as its OnCreate left it: the controller's default parameters, its default state,
// at the start of its motion. Binding to no controller and back rebinds it from scratch.
void RebindAnimator(sf::Animator& animator) {
  const sf::AnimatorController* controller = animator.controller;
  animator.controller = nullptr;
  (void)animator.GetBool("");
  animator.controller = controller;
  (void)animator.GetBool("");
}

// One component of a copy put back as its template's is; `original` is of the same type.
void ResetComponent(sf::Component& copy, const sf::Component& original) {
  copy.StopAllRoutines();
  if (copy.enabled() != original.enabled()) copy.SetEnabled(original.enabled());
  if (auto* body = dynamic_cast<sf::Rigidbody*>(&copy)) {
    body->isKinematic = static_cast<const sf::Rigidbody&>(original).isKinematic;
  } else if (auto* collider = dynamic_cast<sf::Collider*>(&copy)) {
    // A collider made off (a ragdoll's bone) holds no slot in the world until play enables it:
    // its slot goes back to the world's room, as a switched-off ragdoll's end does. One made on
    // took its slot when copied and keeps it.
    sf::PhysicsWorld* world = collider->world();
    if (world != nullptr && !original.enabled()) world->ReleaseCollider(*collider);
  } else if (auto* renderer = dynamic_cast<sf::Renderer*>(&copy)) {
    sf::Material* made = static_cast<const sf::Renderer&>(original).sharedMaterial();
    if (renderer->sharedMaterial() != made) renderer->SetSharedMaterial(made);
  } else if (auto* animator = dynamic_cast<sf::Animator*>(&copy)) {
    RebindAnimator(*animator);
  } else if (auto* runner = dynamic_cast<StickmanEnemy*>(&copy)) {
    runner->ResetForPool();
  }
}

// What the game's own components did in their OnCreate that the template does not say.
void RedoCreation(sf::SceneObject& copy) {
  if (auto* ragdoll = copy.GetComponent<StickmanRagdoll>()) ragdoll->ChangeMat(ragdoll->startMat);
}

// Puts `copy` (and everything under it) back as `original` was copied: placement, active flags,
// components. A copy whose shape play changed (children or components added or taken away) is
// put back as far as it still matches, and reported.
void ResetTree(sf::SceneObject& copy, const sf::SceneObject& original, bool isRoot) {
  sf::Transform& placed = copy.transform();
  const sf::Transform& made = original.transform();
  placed.SetLocalPositionAndRotation(made.localPosition(), made.localRotation());
  placed.SetLocalScale(made.localScale());
  if (!isRoot && copy.activeSelf() != original.activeSelf()) copy.SetActive(original.activeSelf());
  const auto& components = copy.components();
  const auto& originals = original.components();
  if (components.size() != originals.size() || placed.childCount() != made.childCount()) {
    sf::Log::Warning("WavePool: " + copy.HierarchyPath() +
                     " no longer has its template's shape; it is put back as far as it matches");
  }
  for (size_t i = 0; i < std::min(components.size(), originals.size()); ++i) {
    if (typeid(*components[i]) != typeid(*originals[i])) continue;
    ResetComponent(*components[i], *originals[i]);
  }
  for (size_t i = 0; i < std::min(placed.childCount(), made.childCount()); ++i) {
    ResetTree(placed.GetChild(i)->gameObject(), made.GetChild(i)->gameObject(), false);
  }
  RedoCreation(copy);
}

// The template a level's child instances, found by the last name of a path from the wave
// ("Wave/Spider"): the wave's own children are where the levels keep their large monsters.
std::string InstancedAt(const sf::Json& wave, const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto children = wave.find("children");
  if (children == wave.end() || !children->is_array()) return {};
  for (const sf::Json& child : *children) {
    if (!child.is_object() || child.value("name", std::string()) != name) continue;
    return child.value("instance", std::string());
  }
  return {};
}

// The object of a content tree that carries a component of `type`, searched depth first.
const sf::Json* FindWithComponent(const sf::Json& object, const std::string& type,
                                  const sf::Json** component) {
  if (!object.is_object()) return nullptr;
  if (const auto list = object.find("components"); list != object.end() && list->is_array()) {
    for (const sf::Json& entry : *list) {
      if (entry.is_object() && entry.value("type", std::string()) == type) {
        *component = &entry;
        return &object;
      }
    }
  }
  if (const auto children = object.find("children");
      children != object.end() && children->is_array()) {
    for (const sf::Json& child : *children) {
      if (const sf::Json* found = FindWithComponent(child, type, component)) return found;
    }
  }
  return nullptr;
}

void Add(std::vector<WavePool::Need>& needs, sf::ObjectTemplate* pref, size_t count) {
  if (pref == nullptr || count == 0) return;
  for (WavePool::Need& need : needs) {
    if (need.pref == pref) {
      need.count += count;
      return;
    }
  }
  needs.push_back({pref, count});
}

// A boss template's stickmen: one runner and one ragdoll per holder.
template <class Boss>
void AddBoss(std::vector<WavePool::Need>& needs, sf::ObjectTemplate* pref, size_t count) {
  const sf::SceneObject* root = pref != nullptr ? pref->root() : nullptr;
  const Boss* boss = root != nullptr ? root->GetComponent<Boss>() : nullptr;
  if (boss == nullptr) return;
  const size_t holders = boss->stickmanHolders.size() * count;
  Add(needs, boss->prefStickman, holders);
  Add(needs, boss->ragdollPref, holders);
}

}  // namespace

WavePool& WavePool::Ensure(sf::Engine& engine) {
  if (WavePool* live = instance.Get()) return *live;
  sf::SceneObject* object = engine.CreateObjectIn(engine.scenes.persistentScene(), "Wave Pool");
  return *object->AddComponent<WavePool>();
}

void WavePool::FillForShippedLevels() {
  int levels = 0;
  while (levels < LevelSpawnManager::kMaxLevelCount &&
         std::filesystem::exists(
             sf::ContentFiles::FileOf(LevelSpawnManager::LevelPath(levels + 1)))) {
    ++levels;
  }
  for (const Need& need : ShippedNeeds(engine(), levels)) Fill(need.pref, need.count);
  _sized = true;
}

sf::SceneObject* WavePool::Make(sf::ObjectTemplate* pref, sf::Transform* parent) {
  if (pref == nullptr) return nullptr;
  if (WavePool* pool = instance.Get()) return pool->Take(*pref, parent);
  sf::SceneObject* copy = pref->Instantiate(parent);
  if (copy != nullptr) copy->SetActive(false);
  return copy;
}

std::vector<WavePool::Need> WavePool::LevelNeeds(sf::Engine& engine, int number) {
  std::vector<Need> needs;
  const std::optional<sf::Json> json =
      sf::ContentFiles::Read(LevelSpawnManager::LevelPath(number), true);
  if (!json || !json->contains("root")) return needs;
  // Read from the file rather than loaded: a level's template holds all three large monsters.
  const sf::Json* controller = nullptr;
  const sf::Json* wave = FindWithComponent(json->at("root"), "EnemyController", &controller);
  if (wave == nullptr) return needs;
  const sf::Json fields = controller->value("fields", sf::Json::object());
  auto load = [&engine](const std::string& at) -> sf::ObjectTemplate* {
    return at.empty() ? nullptr : engine.resources.Load<sf::ObjectTemplate>(at);
  };
  auto count = [&fields](const char* name) {
    const sf::Json& value = fields.value(name, sf::Json(0));
    return value.is_number_integer() ? static_cast<size_t>(std::max(0, value.get<int>())) : 0u;
  };
  AddBoss<JuniorBoss>(needs, load(fields.value("smallBossPref", std::string())),
                      count("smallBossCount"));
  AddBoss<BigBoss>(needs, load(fields.value("bigBossPref", std::string())), count("bigBossCount"));
  static constexpr const char* kLarge[] = {"spider", "huggy", "godzilla"};
  const std::string type = fields.value("bigBossType", std::string("empty"));
  const sf::Json list = fields.value("bossList", sf::Json::array());
  for (size_t n = 0; n < std::size(kLarge) && n < list.size(); ++n) {
    if (type != kLarge[n] || !list[n].is_string()) continue;
    const sf::ObjectTemplate* monster = load(InstancedAt(*wave, list[n].get<std::string>()));
    const sf::SceneObject* body = monster != nullptr ? monster->root() : nullptr;
    const BossManager* manager = body != nullptr ? body->GetComponent<BossManager>() : nullptr;
    if (manager == nullptr) continue;
    std::vector<StickmanHolder*> holders;
    body->GetComponentsInChildren(holders, true);
    Add(needs, manager->prefRagdollStickman, holders.size());
  }
  return needs;
}

std::vector<WavePool::Need> WavePool::ShippedNeeds(sf::Engine& engine, int levelCount) {
  std::vector<Need> largest;
  for (int number = 1; number <= levelCount; ++number) {
    // Per template, the most any one level asks for.
    for (const Need& need : LevelNeeds(engine, number)) {
      auto found = std::find_if(largest.begin(), largest.end(),
                                [&need](const Need& kept) { return kept.pref == need.pref; });
      if (found == largest.end()) {
        largest.push_back(need);
      } else {
        found->count = std::max(found->count, need.count);
      }
    }
  }
  return largest;
}

void WavePool::OnCreate() {
  instance = this;
  if (!_hooked) {
    engine().AddSystem(_hook);
    _hooked = true;
  }
}

void WavePool::OnDestroy() {
  if (_hooked) engine().RemoveSystem(_hook);
  _hooked = false;
  if (instance.Get() == this) instance = nullptr;
}

void WavePool::UnloadHook::OnSceneUnloading(sf::Scene& scene) {
  // Only a level's scene: at shutdown the persistent scene goes too, pool and all.
  if (scene.kind() == sf::Scene::Kind::Loaded) _pool.GiveBackAll();
}

WavePool::Entry& WavePool::EntryOf(sf::ObjectTemplate* pref) {
  for (Entry& entry : _entries) {
    if (entry.pref == pref) return entry;
  }
  _entries.push_back(Entry{pref, {}, 0, false});
  return _entries.back();
}

const WavePool::Entry* WavePool::FindEntry(const sf::ObjectTemplate* pref) const {
  for (const Entry& entry : _entries) {
    if (entry.pref == pref) return &entry;
  }
  return nullptr;
}

sf::SceneObject* WavePool::MakeCopy(sf::ObjectTemplate& pref, bool warm) {
  sf::SceneObject* copy = pref.Instantiate(&transform());
  if (copy == nullptr) return nullptr;
  if (!warm) {
    copy->SetActive(false);
    return copy;
  }
  // Started, not simulated: a field of copies at the pool's origin would all meet each other.
  std::vector<sf::Component*> parts;
  copy->GetComponentsInChildren(parts, true);
  for (sf::Component* part : parts) {
    if (dynamic_cast<sf::Collider*>(part) != nullptr || dynamic_cast<sf::Rigidbody*>(part) != nullptr ||
        dynamic_cast<sf::ConeTwistJoint*>(part) != nullptr) {
      part->SetEnabled(false);
    }
  }
  return copy;
}

void WavePool::EndWarmUp(sf::SceneObject& copy, const sf::ObjectTemplate& pref) {
  if (!copy.activeSelf() || pref.root() == nullptr) return;
  copy.SetActive(false);
  ResetTree(copy, *pref.root(), true);
}

sf::Routine WavePool::WarmUp() {
  co_await sf::NextFrame{};
  for (Entry& entry : _entries) {
    for (size_t i = entry.lent; i < entry.copies.size(); ++i) {
      if (sf::SceneObject* copy = entry.copies[i].Get()) EndWarmUp(*copy, *entry.pref);
    }
  }
  _warming = false;
}

void WavePool::Fill(sf::ObjectTemplate* pref, size_t count) {
  if (pref == nullptr) return;
  Entry& entry = EntryOf(pref);
  entry.copies.reserve(count);
  while (entry.copies.size() < count) {
    sf::SceneObject* copy = MakeCopy(*pref, true);
    if (copy == nullptr) break;
    entry.copies.emplace_back(copy);
    if (!_warming) {
      _warming = true;
      StartRoutine(WarmUp());
    }
  }
}

sf::SceneObject* WavePool::Take(sf::ObjectTemplate& pref, sf::Transform* parent) {
  Entry& entry = EntryOf(&pref);
  sf::SceneObject* copy = nullptr;
  while (copy == nullptr && entry.lent < entry.copies.size()) {
    copy = entry.copies[entry.lent++].Get();  // a copy something destroyed is passed over
  }
  if (copy == nullptr) {
    if (_sized && !entry.warned) {
      sf::Log::Warning("WavePool: the pool of \"" + (pref.root() ? pref.root()->name : "?") +
                       "\" is full (" + std::to_string(entry.copies.size()) +
                       " copies, sized for the largest shipped wave); making more");
      entry.warned = true;
    }
    copy = MakeCopy(pref, false);
    if (copy == nullptr) return nullptr;
    entry.copies.emplace_back(copy);
    entry.lent = entry.copies.size();
    ++_grown;
  }
  EndWarmUp(*copy, pref);  // taken in the frame it was made (a test's own pool)
  if (parent != nullptr) copy->transform().SetParent(parent, false);
  return copy;
}

void WavePool::GiveBackAll() {
  for (Entry& entry : _entries) {
    const sf::SceneObject* original = entry.pref->root();
    for (size_t i = 0; i < entry.lent && original != nullptr; ++i) {
      sf::SceneObject* copy = entry.copies[i].Get();
      if (copy == nullptr) continue;
      copy->SetActive(false);
      copy->transform().SetParent(&transform(), false);
      ResetTree(*copy, *original, true);
    }
    // Gone copies (nothing destroys them today) leave the list rather than holes in it.
    std::erase_if(entry.copies, [](const sf::Ref<sf::SceneObject>& copy) { return !copy; });
    entry.lent = 0;
  }
}

size_t WavePool::size(const sf::ObjectTemplate* pref) const {
  const Entry* entry = FindEntry(pref);
  return entry != nullptr ? entry->copies.size() : 0;
}

size_t WavePool::lent(const sf::ObjectTemplate* pref) const {
  const Entry* entry = FindEntry(pref);
  return entry != nullptr ? entry->lent : 0;
}

}  // namespace stickfall
