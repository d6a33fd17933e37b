#include "game/enemies/BossManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/SoundService.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/StickmanHolder.h"
#include "game/enemies/StickmanRagdoll.h"

namespace stickfall {

void BossManager::OnCreate() {
  // The creation step runs before the component counts as live, so ask for its parts.
  if (enabled() && gameObject().activeInHierarchy()) scr = this;
  std::vector<StickmanHolder*> holders;
  ComponentsInOwnTree(gameObject(), holders);
  activeStickmanList.clear();
  activeStickmanList.reserve(holders.size());
  for (StickmanHolder* holder : holders) {
    holder->bossManager = this;
    activeStickmanList.emplace_back(holder);
  }
  _startHealth = static_cast<int>(holders.size());
  ComponentsInOwnTree(gameObject(), _colList);
  ComponentsInOwnTree(gameObject(), _rbList);
}

void BossManager::OnStart() {
  CalculateHealth();
  SetDeathThreshold();
  RagdollActive(false);
}

void BossManager::CalculateHealth() { _currentHealth = static_cast<int>(activeStickmanList.size()); }

void BossManager::Dead() {
  if (isDead) return;
  isDead = true;
  sf::SoundService::Current().Play("Monster Fall");
  RagdollActive(true);
  Topple();
  // Dead(false, ...) leaves the list as it is, so walking it here is safe.
  for (const sf::Ref<StickmanHolder>& holder : activeStickmanList) {
    if (StickmanHolder* live = holder.Get()) live->Dead(false, true);
  }
  if (EnemyController* wave = EnemyController::scr.Get()) wave->DeadControl(false, false);
}

// The whole body is set turning about its feet, each bone moving in proportion to its height: a
// push on one bone alone is soaked up by the joints, and the still body falls asleep standing.
void BossManager::Topple() {
  const float feet = transform().position().y;
  float top = feet;
  for (const sf::Rigidbody* body : _rbList) top = std::max(top, body->transform().position().y);
  if (top - feet < 0.01f) return;
  const float side = engine().random.Range(-0.3f, 0.3f);
  const glm::vec3 away = glm::normalize(glm::vec3(side, 0, 1));
  for (sf::Rigidbody* body : _rbList) {
    const float share = (body->transform().position().y - feet) / (top - feet);
    body->AddForce(away * (kToppleSpeed * share), sf::ForceMode::VelocityChange);
  }
}

void BossManager::GoDown() {
  SetAnimatorBool("isDown", true);
  if (EnemyController* wave = EnemyController::scr.Get()) wave->ChangeVerticalDirection(true);
}

void BossManager::ReactToSevered(BodyPart::PartType partType, bool limps, size_t deadAt) {
  _bodyParts.push_back(partType);
  const size_t n = _bodyParts.size();
  if (n == 1) {
    if (!limps) return;
    if (partType == BodyPart::PartType::rightLeg) SetAnimatorBool("isInjuredRight", true);
    if (partType == BodyPart::PartType::leftLeg) SetAnimatorBool("isInjuredLeft", true);
  } else if (n == 2) {
    GoDown();
  } else if (n == deadAt) {
    Dead();
  } else {
    sf::Log::Info("abartma");
  }
}

void BossManager::SetSharedDeathThreshold() {
  _deadThresold = static_cast<int>(static_cast<float>(_startHealth) * kDeathThresholdShare);
}

void BossManager::SetAnimatorBool(const char* parameter, bool value) {
  if (sf::Animator* body = animator.Get()) body->SetBool(parameter, value);
}

void BossManager::RagdollActive(bool active) {
  if (sf::Animator* body = animator.Get()) body->SetEnabled(!active);
  for (sf::Collider* collider : _colList) collider->SetEnabled(active);
  for (sf::Rigidbody* body : _rbList) body->isKinematic = !active;
  if (active) StartRoutine(delayDead());
}

sf::Routine BossManager::delayDead() {
  // The platform under the body, not the first of the row: that one may be anywhere, and after
  // it is recycled the body would jump ahead. Off the ground (or with none) it stays put.
  if (StickmanRagdoll::groundUnder != nullptr) {
    if (sf::Transform* point = StickmanRagdoll::groundUnder(transform().position())) {
      transform().SetParent(point, true);
    }
  }
  co_await sf::WaitSeconds{kCollapseSeconds};
}

}  // namespace stickfall
