/*
 * Runs one stickman slot of a junior or big boss from set-up through showing to death. The owner
 * reference has to be set first: Init takes the live material from that boss, readies a hidden
 * ragdoll and hides the holder, and Active later puts it in the boss's live list. Dead reports
 * outwards to the boss, the money manager, the ragdoll and the body parts, with _isDead set first
 * so that a call coming back in returns at once.
 */
#include "game/enemies/JuniorStickmanHolder.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/BodyPartJunior.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/enemies/WavePool.h"
#include "game/merge/MoneyManager.h"

namespace stickfall {

namespace {

// Removes all entries for the holder, so one that Active listed twice leaves no stale entry
// behind.
void Forget(std::vector<sf::Ref<JuniorStickmanHolder>>& list, const JuniorStickmanHolder* holder) {
  std::erase_if(list, [holder](const sf::Ref<JuniorStickmanHolder>& entry) {
    return entry.Get() == holder;
  });
}

}  // namespace

BodyPartJunior* JuniorStickmanHolder::bodyPart() const {
  for (const sf::Ref<BodyPartJunior>& part : _myBodyParts) {
    if (BodyPartJunior* live = part.Get()) return live;
  }
  return nullptr;
}

void JuniorStickmanHolder::InitBody(BodyPartJunior* bodyPart) {
  if (bodyPart == nullptr) return;
  for (const sf::Ref<BodyPartJunior>& part : _myBodyParts) {
    if (part.Get() == bodyPart) return;
  }
  _myBodyParts.emplace_back(bodyPart);
}

sf::Material* JuniorStickmanHolder::OwnerMaterial() const {
  if (const JuniorBoss* junior = juniorBoss.Get()) return junior->aliveMaterial;
  if (const BigBoss* big = bigBoss.Get()) return big->aliveMaterial;
  return nullptr;
}

void JuniorStickmanHolder::PrepareStickman() {
  if (!ragdollStickman) InstantiateStickman();
}

void JuniorStickmanHolder::Init() {
  renderer = GetComponent<sf::MeshRenderer>();
  collider = GetComponent<sf::CapsuleCollider>();
  // aliveMat has to be filled before ChangeMat reads it; with no owner it becomes null, and that
  // null is what the renderer gets.
  aliveMat = OwnerMaterial();
  ChangeMat(true);
  gameObject().layer = sf::Layers::NameToLayer("juniorMonster");
  if (ragdollStickman) {
    // Made ahead of play: the owner's colour is known only now.
    if (auto* ragdoll = ragdollStickman->GetComponent<StickmanRagdoll>()) ragdoll->ChangeMat(aliveMat);
  } else {
    InstantiateStickman();
  }
  gameObject().SetActive(false);
}

void JuniorStickmanHolder::InstantiateStickman() {
  sf::ObjectTemplate* pref = nullptr;
  float scale = kJuniorRagdollScale;
  if (const JuniorBoss* junior = juniorBoss.Get()) {
    pref = junior->ragdollPref;
  } else if (const BigBoss* big = bigBoss.Get()) {
    pref = big->ragdollPref;
    scale = kBigRagdollScale;
  }
  if (pref == nullptr) {
    sf::Log::Warning("JuniorStickmanHolder: no ragdollPref on the boss of " +
                     gameObject().HierarchyPath());
    return;
  }
  sf::SceneObject* copy = WavePool::Make(pref, nullptr);
  if (copy == nullptr) return;
  sf::Transform& placed = copy->transform();
  // The scale is set before parenting, and the step after parenting resets just position and
  // rotation, so the ragdoll stands at the holder's own origin.
  placed.SetLocalScale(glm::vec3(scale));
  placed.SetParent(&transform(), true);
  placed.SetLocalPositionAndRotation(glm::vec3(0), glm::quat(1, 0, 0, 0));
  // When PrepareStickman gets here ahead of Init, aliveMat may not be filled yet; Init colours the
  // ragdoll again.
  if (auto* ragdoll = copy->GetComponent<StickmanRagdoll>()) ragdoll->ChangeMat(aliveMat);
  copy->SetActive(false);
  ragdollStickman = copy;
}

void JuniorStickmanHolder::ChangeMat(bool alive) {
  if (sf::MeshRenderer* own = renderer.Get()) own->SetSharedMaterial(alive ? aliveMat : deadMat);
}

void JuniorStickmanHolder::Active() {
  // Dead gives its ragdoll over to the fall, so a holder shown again after a death needs a new
  // one.
  if (_isDead) {
    InstantiateStickman();
    _isDead = false;
  }
  if (JuniorBoss* junior = juniorBoss.Get()) junior->activeStickmanList.emplace_back(this);
  if (BigBoss* big = bigBoss.Get()) big->activeStickmanList.emplace_back(this);
  if (sf::Collider* own = collider.Get()) own->SetEnabled(true);
  gameObject().SetActive(true);
}

void JuniorStickmanHolder::Dead(bool removeList, bool explode) {
  if (_isDead) return;
  // Set before the boss is told: if the boss dies inside ClosedStickman and calls Dead on this
  // holder again, the call returns and the coins are paid once.
  _isDead = true;
  if (sf::Collider* own = collider.Get()) own->SetEnabled(false);
  ChangeMat(false);
  // False suits a caller that is walking the live list, since erasing from a vector during the
  // walk would invalidate its iterators.
  if (removeList) {
    if (BigBoss* big = bigBoss.Get()) Forget(big->activeStickmanList, this);
    if (JuniorBoss* junior = juniorBoss.Get()) Forget(junior->activeStickmanList, this);
  }
  // This may kill the boss, whose death kills every other live stickman first; this one's coins,
  // ragdoll and part count follow.
  if (JuniorBoss* junior = juniorBoss.Get()) junior->ClosedStickman();
  if (BigBoss* big = bigBoss.Get()) big->ClosedStickman();
  if (MoneyManager* money = MoneyManager::scr.Get()) money->GainMoney(kCoins, transform().position());
  if (sf::SceneObject* body = ragdollStickman.Get()) {
    if (auto* ragdoll = body->GetComponent<StickmanRagdoll>()) ragdoll->Active(explode);
  }
  // Every part that lists the holder hears of it: a holder shared by two parts that told only
  // one would leave the other unsevered for good.
  for (size_t i = 0; i < _myBodyParts.size(); ++i) {
    if (BodyPartJunior* part = _myBodyParts[i].Get()) part->DetectChild();
  }
  gameObject().SetActive(false);
}

}  // namespace stickfall
