#include "game/enemies/StickmanRagdoll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Layers.h"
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
  sf::Rigidbody* body = hips.Get();
  const sf::SceneObject* centre = explode ? explosionCentre.Get() : nullptr;
  bool thrown = false;
  if (centre != nullptr) {
    for (const sf::Rigidbody* bone : _rbList) {
      thrown |= glm::distance(bone->transform().position(), centre->transform().position()) <=
                kExplosionRadius;
    }
  }
  float surface = 0;
  if (body != nullptr && !thrown && SurfaceBelow(surface) &&
      LowestPoint() - surface > kHandOverAbove) {
    // Falls as one piece first; the push that breaks its symmetry waits for the hand-over. The
    // push the routine gives the hips over the fall's first step is shared by the whole body, as
    // its joints would share it.
    sf::Random& random = engine().random;
    _nudge = glm::vec3(random.Range(-kNudge, kNudge), 0, random.Range(-kNudge, kNudge));
    float total = 0;
    for (const sf::Rigidbody* bone : _rbList) total += bone->mass;
    const float step = engine().time.fixedDeltaTime();
    _dropVelocity = total > 0 ? glm::vec3(0, -kDownForce * step / total, 0) : glm::vec3(0);
    _surface = surface;
    _dropping = true;
    StartRoutine(delayDead());
    return;
  }
  RagdollActive(true);
  if (body == nullptr) return;
  sf::Random& random = engine().random;
  const glm::vec3 nudge(random.Range(-kNudge, kNudge), 0, random.Range(-kNudge, kNudge));
  body->AddForce(nudge, sf::ForceMode::VelocityChange);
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
  SetPhysical(active);
  StartRoutine(delayDead());
}

void StickmanRagdoll::SetPhysical(bool physical) {
  for (sf::Collider* collider : _colList) collider->SetEnabled(physical);
  for (sf::Rigidbody* body : _rbList) body->isKinematic = !physical;
}

// Moves the falling body as the simulation would move a free body (the speed takes the step's
// gravity, then the place takes the speed), and hands it over before the step that would bring
// it within reach of what it falls onto.
void StickmanRagdoll::OnPhysicsStep() {
  if (!_dropping) return;
  const sf::PhysicsWorld* world = engine().FindSystem<sf::PhysicsWorld>();
  const float step = engine().time.fixedDeltaTime();
  const glm::vec3 velocity =
      _dropVelocity + (world != nullptr ? world->gravity : glm::vec3(0)) * step;
  const float reach = kHandOverAbove + std::max(0.0f, -velocity.y) * 3 * step;
  if (LowestPoint() - _surface <= reach) {
    HandOver();
    return;
  }
  _dropVelocity = velocity;
  transform().SetPosition(transform().position() + velocity * step);
}

void StickmanRagdoll::HandOver() {
  _dropping = false;
  SetPhysical(true);
  for (sf::Rigidbody* bone : _rbList) bone->SetVelocity(_dropVelocity);
  if (sf::Rigidbody* body = hips.Get()) body->AddForce(_nudge, sf::ForceMode::VelocityChange);
}

float StickmanRagdoll::LowestPoint() const {
  float lowest = std::numeric_limits<float>::infinity();
  for (const sf::Collider* collider : _colList) {
    const sf::ColliderShape shape = collider->Shape();
    const sf::Transform& placed = collider->transform();
    const glm::vec3 scale = glm::abs(placed.lossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    if (shape.kind == sf::ColliderShape::Kind::Capsule) {
      glm::vec3 half(0);
      half[shape.direction] = std::max(0.0f, shape.height * 0.5f - shape.radius);
      const float a = placed.TransformPoint(shape.center - half).y;
      const float b = placed.TransformPoint(shape.center + half).y;
      lowest = std::min(lowest, std::min(a, b) - shape.radius * largest);
    } else {
      // A box or a sphere: the sphere around it, which reaches at least as low.
      const float around = shape.kind == sf::ColliderShape::Kind::Box
                               ? glm::length(shape.size) * 0.5f
                               : shape.radius;
      lowest = std::min(lowest, placed.TransformPoint(shape.center).y - around * largest);
    }
  }
  return lowest;
}

bool StickmanRagdoll::SurfaceBelow(float& height) const {
  sf::PhysicsWorld* world = engine().FindSystem<sf::PhysicsWorld>();
  const sf::Rigidbody* body = hips.Get();
  if (world == nullptr || body == nullptr) return false;
  const sf::LayerMask mask{sf::Layers::CollisionMask(body->gameObject().layer)};
  glm::vec3 from = body->transform().position();
  const glm::vec3 down(0, -1, 0);
  // Trigger volumes (the holders left on a boss) are passed through: nothing lands on them.
  for (int i = 0; i < 32; ++i) {
    sf::RaycastHit hit;
    if (!world->Raycast(from, down, hit, kGroundSearch, mask)) return false;
    if (hit.collider != nullptr && !hit.collider->isTrigger) {
      height = hit.point.y;
      return true;
    }
    from = hit.point + down * 1e-3f;
  }
  return false;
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
  if (_dropping) return false;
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
