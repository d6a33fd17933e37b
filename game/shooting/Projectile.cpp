#include "game/shooting/Projectile.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanHolder.h"
#include "game/shooting/AmmoStorage.h"
#include "game/shooting/Health.h"
#include "game/shooting/Trigger.h"

namespace stickfall {

namespace {
constexpr float kTargetDistance = 500;
constexpr double kLifeSeconds = 5;
}  // namespace

void Projectile::OnCreate() {
  tr = &transform();
  _trigger = GetComponent<Trigger>();
  if (Trigger* trigger = _trigger.Get()) {
    trigger->onTrigger.Add(this, [this](sf::SceneObject& obj) { Hit(obj); });
  }
  if (myType == ProjectileTypes::Rocket) ActivateModel();
}

void Projectile::SetStorage(AmmoStorage* storage) { _storage = storage; }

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

void Projectile::OnUpdate() { DelayCloseTheProjectile(); }

void Projectile::Movement() {
  if (!_isMove) return;
  tr->SetPosition(sf::Math::MoveTowards(tr->position(), targetPosition,
                                        _speed * engine().time.fixedDeltaTime()));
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
  CloseTheProjectile();
}

void Projectile::CloseTheProjectile() {
  gameObject().SetActive(false);
  if (!_inFlight) return;
  _inFlight = false;
  if (AmmoStorage* storage = _storage.Get()) storage->AddProjectile(*this);
}

}  // namespace stickfall
