#include "game/shooting/Projectile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/services/SoundService.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanHolder.h"
#include "game/shooting/AmmoStorage.h"
#include "game/shooting/Health.h"
#include "game/shooting/Trigger.h"

namespace stickfall {

namespace {
constexpr float kTargetDistance = 500;
constexpr double kLifeSeconds = 5;
// A trigger made tiny would take hundreds of checks a step; past this many the spacing widens.
constexpr int kMaxSweepPieces = 32;
}  // namespace

void Projectile::OnCreate() {
  tr = &transform();
  _trigger = GetComponent<Trigger>();
  if (Trigger* trigger = _trigger.Get()) {
    trigger->onTrigger.Add(this, [this](sf::SceneObject& obj) { Hit(obj); });
  }
  if (myType == ProjectileTypes::Rocket) ActivateModel();
}

void Projectile::SetStorage(AmmoStorage* storage) {
  _storage = storage;
}

void Projectile::ActivateModel() {
  const bool isRocket = myType == ProjectileTypes::Rocket;
  if (bulletParent) bulletParent->SetActive(!isRocket);
  if (rocket) rocket->SetActive(isRocket);
}

glm::vec3 Projectile::CalculateNewTargetPosition(const glm::vec3& targetPoint) const {
  // Kept as the game has always aimed: a direction scaled to 500 and read as a world point. From
  // the avatar, a few units from the origin, the error is a fraction of a degree.
  return sf::Math::Normalized(targetPoint - tr->position()) * kTargetDistance;
}

void Projectile::Launch(const glm::vec3& startPoint, const glm::vec3& targetPoint, bool isRocket) {
  CheckType(isRocket);
  ActivateModel();
  if (Trigger* trigger = _trigger.Get()) trigger->rocket = isRocket;
  tr->SetPosition(startPoint);
  targetPosition = CalculateNewTargetPosition(targetPoint);
  gameObject().SetActive(true);
  tr->SetParent(nullptr, true);
  _isMove = true;
  _inFlight = true;
  _closeAt = engine().time.scaledTicks() + sf::SecondsToTicks(kLifeSeconds);
}

void Projectile::OnUpdate() {
  DelayCloseTheProjectile();
}

void Projectile::Movement() {
  if (!_isMove) return;
  const glm::vec3 from = tr->position();
  const glm::vec3 to =
      sf::Math::MoveTowards(from, targetPosition, _speed * engine().time.fixedDeltaTime());
  tr->SetPosition(to);
  Sweep(from, to);
}

// The trigger checks one place a step, and a step (0.9 units at 45 a second) is longer than its
// sphere (0.35) is wide: a thin holder between two checks was flown through. The places between
// this step's two ends are checked too, at most one radius apart: every point of the line flown
// is inside a checked sphere, and only an object that reaches no further than the outer eighth
// of the band the sphere sweeps (a graze) can still slip between two checks. Each is a check of
// its own, in path order: the first that reports anything has struck (a rocket's up to three
// from that place) and ends the sweep.
// The path starts where the projectile stands when the step begins, so one taken from its pool
// and launched again sweeps from its new start, never from where it last flew.
void Projectile::Sweep(const glm::vec3& from, const glm::vec3& to) {
  Trigger* trigger = _trigger.Get();
  if (trigger == nullptr || !trigger->isActiveAndEnabled() || !(trigger->radius > 0)) return;
  const float length = glm::distance(from, to);
  const int pieces =
      std::min(kMaxSweepPieces, static_cast<int>(std::ceil(length / trigger->radius)));
  // The ends are the trigger's own checks, one this step and one the next (either order).
  for (int i = 1; i < pieces; ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(pieces);
    if (trigger->CheckAt(from + (to - from) * along) > 0) return;
  }
}

void Projectile::DelayCloseTheProjectile() {
  if (_inFlight && engine().time.scaledTicks() >= _closeAt) CloseTheProjectile();
}

void Projectile::Hit(sf::SceneObject& obj) {
  if (StickmanHolder* holder = obj.GetComponent<StickmanHolder>()) {
    holder->Dead(true, false);
  } else if (JuniorStickmanHolder* junior = obj.GetComponent<JuniorStickmanHolder>()) {
    junior->Dead(true, false);
  } else if (Health* health = obj.GetComponent<Health>()) {
    health->GetHit(_damage);
  }
  sf::SoundService::Current().Play(myType == ProjectileTypes::Rocket ? "Rocket Blast" : "Hit");
  CloseTheProjectile();
}

void Projectile::CloseTheProjectile() {
  gameObject().SetActive(false);
  if (!_inFlight) return;
  _inFlight = false;
  if (AmmoStorage* storage = _storage.Get()) storage->AddProjectile(*this);
}

}  // namespace stickfall
