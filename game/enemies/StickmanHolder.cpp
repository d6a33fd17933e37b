#include "game/enemies/StickmanHolder.h"

#include <algorithm>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/BossManager.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/enemies/WavePool.h"
#include "game/merge/MoneyManager.h"
#include "game/world/BoundSizeToScaleSize.h"

namespace stickfall {

BodyPart* StickmanHolder::bodyPart() const {
  return _myBodyParts.empty() ? nullptr : _myBodyParts.front().Get();
}

void StickmanHolder::OnCreate() { renderer = GetComponent<sf::MeshRenderer>(); }

void StickmanHolder::Init(BodyPart* bodyPart) {
  if (bodyPart == nullptr) return;
  for (const sf::Ref<BodyPart>& listed : _myBodyParts) {
    if (listed.Get() == bodyPart) return;
  }
  _myBodyParts.emplace_back(bodyPart);
}

void StickmanHolder::Init() {
  if (const BossManager* monster = bossManager.Get()) {
    aliveMat = monster->aliveMat;
    deadMat = monster->deadMat;
  }
  ChangeMat(true);
  gameObject().layer = sf::Layers::NameToLayer("Enemy");
  // The capsule wraps the holder's mesh (a stickman standing on the object), so a shot at any of
  // the figure strikes it; without a mesh it keeps the capsule's own measures.
  auto* capsule = AddComponent<sf::CapsuleCollider>();
  capsule->isTrigger = true;
  if (const auto* filter = GetComponent<sf::MeshFilter>(); filter && filter->sharedMesh) {
    const sf::Bounds box = filter->bounds();
    capsule->center = box.center;
    capsule->height = box.size().y;
    capsule->radius = std::min(std::max(box.extents.x, box.extents.z), box.extents.y);
  }
  collider = capsule;
  InstantiateStickman();
}

void StickmanHolder::InstantiateStickman() {
  const BossManager* monster = bossManager.Get();
  sf::ObjectTemplate* pref = monster != nullptr ? monster->prefRagdollStickman : nullptr;
  if (pref == nullptr) {
    sf::Log::Warning("StickmanHolder: " + gameObject().HierarchyPath() +
                     " has no ragdoll to make (its monster's prefRagdollStickman is not set)");
    return;
  }
  sf::SceneObject* made = WavePool::Make(pref, nullptr);
  if (made == nullptr) return;
  // Sized by the holder's mesh, not by the holder's own scale, which the ragdoll must not take.
  float factor = 1;
  if (const auto* size = GetComponent<BoundSizeToScaleSize>()) factor = size->scaleFactor;
  sf::Transform& body = made->transform();
  body.SetLocalScale(body.localScale() * factor);
  body.SetParent(&transform(), true);
  body.SetLocalPositionAndRotation(glm::vec3(0), glm::quat(1, 0, 0, 0));
  if (auto* ragdoll = made->GetComponent<StickmanRagdoll>()) ragdoll->ChangeMat(aliveMat);
  made->SetActive(false);
  ragdollStickman = made;
}

void StickmanHolder::ChangeMat(bool alive) {
  if (sf::MeshRenderer* shown = renderer.Get()) shown->SetSharedMaterial(alive ? aliveMat : deadMat);
}

void StickmanHolder::Dead(bool removeList, bool explode) {
  if (_isDead) return;
  _isDead = true;
  if (sf::Collider* own = collider.Get()) own->SetEnabled(false);
  if (MoneyManager* money = MoneyManager::scr.Get()) {
    money->GainMoney(kCoins, transform().position());
  }
  BossManager* monster = bossManager.Get();
  if (removeList && monster != nullptr) {
    auto& live = monster->activeStickmanList;
    live.erase(std::remove_if(live.begin(), live.end(),
                              [this](const sf::Ref<StickmanHolder>& h) { return h.Get() == this; }),
               live.end());
  }
  if (monster != nullptr) monster->CalculateHealth();
  sf::Log::Info(explode ? "true" : "false");
  if (sf::SceneObject* body = ragdollStickman.Get()) {
    if (auto* ragdoll = body->GetComponent<StickmanRagdoll>()) {
      ragdoll->Active(explode);
      ragdoll->ChangeMat(deadMat);
    }
  }
  // A part severed here may kill the monster, whose death walks its live list: this holder has
  // already left it (or is dead, so it is passed over).
  for (const sf::Ref<BodyPart>& part : _myBodyParts) {
    if (BodyPart* listed = part.Get()) listed->DetectChild();
  }
  gameObject().SetActive(false);
}

}  // namespace stickfall
