#include "game/enemies/StickmanRagdoll.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/world/InfinityEnviorement.h"
#include "game/world/PlatformMover.h"

namespace stickfall {

sf::Transform* PlatformUnder(std::span<const RidePlatform> platforms, const glm::vec3& at) {
  for (const RidePlatform& entry : platforms) {
    if (entry.platform == nullptr || entry.parentPoint == nullptr) continue;
    const float halfLength = std::abs(entry.platform->lossyScale().z) * 0.5f;
    if (std::abs(at.z - entry.platform->position().z) <= halfLength) return entry.parentPoint;
  }
  return nullptr;
}

sf::Transform* GroundPlatformUnder(const glm::vec3& at) {
  const InfinityEnviorement* row = InfinityEnviorement::scr.Get();
  if (row == nullptr) return nullptr;
  for (const PlatformMover* mover : row->platformList) {
    if (mover == nullptr) continue;
    sf::SceneObject* point = mover->parentPoint.Get();
    const RidePlatform entry{&mover->transform(), point != nullptr ? &point->transform() : nullptr};
    if (sf::Transform* found = PlatformUnder({&entry, 1}, at)) return found;
  }
  return nullptr;
}

void StickmanRagdoll::OnCreate() {
  // Inactive bones too: the ragdoll is created hidden.
  gameObject().GetComponentsInChildren(_rbList, true);
  gameObject().GetComponentsInChildren(_colList, true);
  if (sf::SkinnedMeshRenderer* body = renderer.Get()) body->SetSharedMaterial(startMat);
  if (auto* world = engine().FindSystem<sf::PhysicsWorld>()) {
    std::vector<sf::ConeTwistJoint*> joints;
    gameObject().GetComponentsInChildren(joints, true);
    const int count = kPooled;
    world->Reserve({static_cast<int>(_colList.size()) * count,
                    static_cast<int>(_rbList.size()) * count,
                    static_cast<int>(joints.size()) * count});
  }
}

void StickmanRagdoll::Active(bool explode) {
  transform().SetParent(nullptr, true);
  gameObject().SetActive(true);
  RagdollActive(true);
  sf::Rigidbody* body = hips.Get();
  if (body == nullptr) return;
  sf::Random& random = engine().random;
  const glm::vec3 nudge(random.Range(-kNudge, kNudge), 0, random.Range(-kNudge, kNudge));
  body->AddForce(nudge, sf::ForceMode::VelocityChange);
  if (!explode) return;
  const sf::SceneObject* centre = explosionCentre.Get();
  if (centre == nullptr) return;
  // The blast's push is shared by every bone by its mass: the body flies off as one, as fast as
  // the push on the hips alone would carry it once its limbs caught up (the same momentum). Given
  // to the hips alone, it would set them off at 50 units a second and yank every joint apart in
  // the first steps.
  float total = 0;
  for (const sf::Rigidbody* bone : _rbList) total += bone->mass;
  if (!(total > 0)) return;
  for (sf::Rigidbody* bone : _rbList) {
    bone->AddExplosionForce(kExplosionStrength * bone->mass / total, centre->transform().position(),
                            kExplosionRadius, kExplosionUpwards, sf::ForceMode::Impulse);
  }
}

void StickmanRagdoll::RagdollActive(bool active) {
  for (sf::Collider* collider : _colList) collider->SetEnabled(active);
  for (sf::Rigidbody* body : _rbList) body->isKinematic = !active;
  StartRoutine(delayDead());
}

sf::Routine StickmanRagdoll::delayDead() {
  if (sf::Rigidbody* body = hips.Get()) body->AddForce({0, -kDownForce, 0}, sf::ForceMode::Force);
  co_await sf::WaitSeconds{kGreyAfter};
  ChangeMat(greyMat);
  const sf::Rigidbody* body = hips.Get();
  const glm::vec3 at = body != nullptr ? body->transform().position() : transform().position();
  if (groundUnder != nullptr) {
    if (sf::Transform* point = groundUnder(at)) transform().SetParent(point, true);
  }
  // The deadline is kept in game time, so the checks on the way do not make it late.
  const double gone = engine().time.time() + kGoneAfterGrey;
  // Resting at kRestingLooks checks in a row: a body at the top of its climb is slow for an
  // instant only.
  int restingLooks = 0;
  while (engine().time.time() + kSettleCheck < gone) {
    co_await sf::WaitSeconds{kSettleCheck};
    restingLooks = Resting() ? restingLooks + 1 : 0;
    if (restingLooks == kRestingLooks) {
      Freeze();
      break;
    }
  }
  co_await sf::WaitSeconds{gone - engine().time.time()};
  // Never enabled again: its bones' collider slots go back to the world's room for the next
  // ragdolls (bodies and joints go back by themselves when switched off).
  for (sf::Collider* collider : _colList) {
    if (sf::PhysicsWorld* world = collider->world()) world->ReleaseCollider(*collider);
  }
  gameObject().SetActive(false);
}

bool StickmanRagdoll::Resting() const {
  for (const sf::Rigidbody* body : _rbList) {
    if (body->isKinematic) continue;
    if (glm::length(body->velocity()) > kRestingSpeed ||
        glm::length(body->angularVelocity()) > kRestingSpin) {
      return false;
    }
  }
  return true;
}

void StickmanRagdoll::Freeze() {
  for (sf::Rigidbody* body : _rbList) body->isKinematic = true;
  for (sf::Collider* collider : _colList) collider->SetEnabled(false);
}

void StickmanRagdoll::ChangeMat(sf::Material* material) {
  if (sf::SkinnedMeshRenderer* body = renderer.Get()) body->SetSharedMaterial(material);
}

}  // namespace stickfall
