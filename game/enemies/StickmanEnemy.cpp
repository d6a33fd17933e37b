#include "game/enemies/StickmanEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/merge/MoneyManager.h"
#include "game/world/Utils.h"

namespace stickfall {

namespace {

// The normalised linear blend of two rotations, along the shorter way.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
  if (glm::dot(from, to) < 0) to = -to;
  const glm::quat blended(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                          from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
  return glm::normalize(blended);
}

}  // namespace

void StickmanEnemy::OnStart() {
  sf::Renderer* body = rnd.Get();
  if (body == nullptr) return;
  if (_colorSet) {
    body->material().SetColor(_startColor);
  } else if (const sf::Material* shared = body->sharedMaterial()) {
    _startColor = shared->color();
    _colorSet = true;
  }
}

void StickmanEnemy::OnUpdate() {
  LerpColor();
  if (!_isDead && _isMove) {
    Movement();
    Rotation();
  }
}

void StickmanEnemy::OnTriggerEnter(sf::Component& other) {
  if (_once || !other.gameObject().CompareTag("BeachHighPoint")) return;
  _triggered = true;
  _once = true;
  _initialY = transform().localPosition().y;
  _yPos = _initialY + kHopRise;
}

void StickmanEnemy::GetMoveData(sf::Transform* _target) {
  target = _target != nullptr ? &_target->gameObject() : nullptr;
  _isMove = true;
}

void StickmanEnemy::ChangeMaterial(sf::Material* mat) {
  if (auto* skinned = GetComponentInChildren<sf::SkinnedMeshRenderer>(true)) {
    skinned->SetSharedMaterial(mat);
  } else if (sf::Renderer* body = rnd.Get()) {
    // A runner drawn as a plain stickman mesh has no skinned body: its one renderer takes it.
    body->SetSharedMaterial(mat);
  }
}

void StickmanEnemy::PlaceMonster(JuniorStickmanHolder* targetStickman) {
  if (targetStickman == nullptr) {
    // Every holder of the boss is taken: nothing to stand on, so the runner leaves the field.
    // It did not die, so it pays nothing.
    gameObject().SetActive(false);
    return;
  }
  targetStickman->isBusy = true;
  const glm::vec3 pos = targetStickman->transform().position();
  const EnemyController* wave = EnemyController::scr.Get();
  if (wave != nullptr && wave->level == 0) {
    targetStickman->Active();
    gameObject().SetActive(false);
    return;
  }
  StartRoutine(Glide(targetStickman, pos));
}

sf::Routine StickmanEnemy::Glide(sf::Ref<JuniorStickmanHolder> holder, glm::vec3 pos) {
  while (Utils::Distance(transform().position(), pos) > 1) {
    const float dt = engine().time.deltaTime();
    transform().SetPosition(sf::Math::Lerp(transform().position(), pos, sf::Math::Clamp01(kGlideRate * dt)));
    co_await sf::NextFrame{};
  }
  if (JuniorStickmanHolder* live = holder.Get()) live->Active();
  gameObject().SetActive(false);
}

void StickmanEnemy::Movement() {
  if (const sf::SceneObject* goal = target.Get()) {
    const float dt = engine().time.deltaTime();
    transform().SetPosition(
        sf::Math::MoveTowards(transform().position(), goal->transform().position(), kSpeed * dt));
  }
  Hop();
}

void StickmanEnemy::Hop() {
  const float dt = engine().time.deltaTime();
  if (_triggered) {
    _yPosElapsed += dt;
    _offset.y = _offset.y + (_yPos - _offset.y) * sf::Math::Clamp01(_yPosElapsed / _yPosTime);
    transform().SetLocalPosition(transform().localPosition() + _offset);
    if (_yPosElapsed > _yPosTime) {
      _triggered = false;
      _yPosElapsed = 0;
      _wait = true;
    }
  }
  if (_wait) {
    _yPosElapsed += dt;
    if (_yPosElapsed > kHopHold) {
      _yPosElapsed = 0;
      _goDown = true;
      _wait = false;
    }
  }
  if (_goDown) {
    _yPosElapsed += dt;
    const glm::vec3 q = transform().localPosition();
    _offset = {q.x, q.y + (_initialY - q.y) * sf::Math::Clamp01(_yPosElapsed / _yPosTime), q.z};
    transform().SetLocalPosition(_offset);
    if (_yPosElapsed > _yPosTime) {
      _goDown = false;
      _yPosElapsed = 0;
    }
  }
}

void StickmanEnemy::Rotation() {
  const sf::SceneObject* goal = target.Get();
  if (goal == nullptr) return;
  const glm::quat facing =
      Utils::LookAt(transform().position(), goal->transform().position(), false, true);
  const float t = sf::Math::Clamp01(kTurnRate * engine().time.deltaTime());
  transform().SetRotation(Nlerp(transform().rotation(), facing, t));
}

void StickmanEnemy::LerpColor() {
  if (!_lerpColor) return;
  _elapsed += engine().time.deltaTime();
  sf::Renderer* body = rnd.Get();
  if (body != nullptr && greyMat != nullptr) {
    sf::Material& own = body->material();
    own.SetColor(sf::Color::Lerp(own.color(), greyMat->color(), sf::Math::Clamp01(_elapsed / _t)));
  }
  if (_elapsed > _t) {
    _lerpColor = false;
    _elapsed = 0;
  }
}

void StickmanEnemy::ChangeAnimState(AnimState state) {
  if (state != AnimState::dead) return;
  if (sf::Animator* anim = _animator.Get()) anim->SetBool("isDead", true);
}

void StickmanEnemy::Dead() {
  // Content may bind the death to more than one event: a second call would pay twice.
  if (_isDead) return;
  _isDead = true;
  isBusy = false;
  if (sf::Collider* own = GetComponent<sf::Collider>()) own->SetEnabled(false);
  ChangeAnimState(AnimState::dead);
  if (MoneyManager* money = MoneyManager::scr.Get()) money->GainMoney(kCoins, transform().position());
  TurnGrey();
  StartRoutine(DelayClosed());
}

void StickmanEnemy::ResetForPool() {
  target = nullptr;
  isBusy = false;
  isHit = false;
  _isMove = false;
  _isDead = false;
  _triggered = false;
  _once = false;
  _goDown = false;
  _wait = false;
  _yPos = 0;
  _initialY = 0;
  _yPosElapsed = 0;
  _offset = glm::vec3(0);
  _lerpColor = false;
  _elapsed = 0;
  // _startColor stays: it is read at the first start only, which a reused runner had.
}

void StickmanEnemy::TurnGrey() {
  _lerpColor = true;
  _elapsed = 0;
}

sf::Routine StickmanEnemy::DelayClosed() {
  co_await sf::WaitSeconds{kRideAfter};
  // The platform under the body, not the first of the row: that one may lie far ahead once it
  // is recycled, and with no ground at all the body simply stays.
  if (StickmanRagdoll::groundUnder != nullptr) {
    if (sf::Transform* point = StickmanRagdoll::groundUnder(transform().position())) {
      transform().SetParent(point, true);
    }
  }
  co_await sf::WaitSeconds{kGoneAfterRide};
  gameObject().SetActive(false);
}

}  // namespace stickfall
