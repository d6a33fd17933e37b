/*
 * Drives a runner towards its boss and onto the holder it fills. GetMoveData gives it a target and
 * sets it moving, OnUpdate then steps, hops and turns it frame by frame, and PlaceMonster ends the
 * run by handing over to a holder, at once on level 0 and after a glide otherwise. Dead ends it
 * the other way, with coins, a fade and a delayed exit. Both ways hide the object instead of
 * destroying it, and ResetForPool clears the run's state for reuse.
 */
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
  // q and -q are the same rotation; flipping the sign on a negative dot makes the blend take the
  // shorter arc.
  if (glm::dot(from, to) < 0) to = -to;
  const glm::quat blended(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                          from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
  // A straight blend falls inside the unit sphere: halfway between two unit quaternions with dot 0
  // the length is about 0.71, and a rotation needs length 1.
  return glm::normalize(blended);
}

}  // namespace

void StickmanEnemy::OnStart() {
  sf::Renderer* body = rnd.Get();
  if (body == nullptr) return;
  // The first start records the shared colour; a later one paints it back over the grey left by a
  // death.
  if (_colorSet) {
    body->material().SetColor(_startColor);
  } else if (const sf::Material* shared = body->sharedMaterial()) {
    _startColor = shared->color();
    _colorSet = true;
  }
}

void StickmanEnemy::OnUpdate() {
  // Kept outside the isDead test because the fade begins with the death.
  LerpColor();
  if (!_run.isDead && _run.isMove) {
    Movement();
    Rotation();
  }
}

void StickmanEnemy::OnTriggerEnter(sf::Component& other) {
  if (_run.once || !other.gameObject().CompareTag("BeachHighPoint")) return;
  _run.triggered = true;
  _run.once = true;
  _run.initialY = transform().localPosition().y;
  _run.yPos = _run.initialY + kHopRise;
}

void StickmanEnemy::GetMoveData(sf::Transform* _target) {
  target = _target != nullptr ? &_target->gameObject() : nullptr;
  _run.isMove = true;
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
  // Claimed before the glide starts, since the glide spans frames in which another runner could be
  // given the same holder.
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
    // Closes a share of the remaining gap: at 60 frames a second 6 / 60 = 0.1, so 10 units become
    // 9, then 8.1. The clamp keeps a frame longer than 1/6 s from overshooting.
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
  // The three phases share yPosElapsed, zeroed at each switch. When the rise or the hold ends it
  // sets the flag tested next, so the following phase already counts this same frame's dt.
  if (_run.triggered) {
    _run.yPosElapsed += dt;
    _run.offset.y = _run.offset.y + (_run.yPos - _run.offset.y) *
                                        sf::Math::Clamp01(_run.yPosElapsed / _yPosTime);
    transform().SetLocalPosition(transform().localPosition() + _run.offset);
    if (_run.yPosElapsed > _yPosTime) {
      _run.triggered = false;
      _run.yPosElapsed = 0;
      _run.wait = true;
    }
  }
  if (_run.wait) {
    _run.yPosElapsed += dt;
    if (_run.yPosElapsed > kHopHold) {
      _run.yPosElapsed = 0;
      _run.goDown = true;
      _run.wait = false;
    }
  }
  if (_run.goDown) {
    _run.yPosElapsed += dt;
    const glm::vec3 q = transform().localPosition();
    // Here offset is a whole position: x and z are kept and y eases to initialY. The phase ends
    // only past _yPosTime, when the share has reached 1, so the last step lands on the starting
    // height.
    _run.offset = {q.x,
                   q.y + (_run.initialY - q.y) * sf::Math::Clamp01(_run.yPosElapsed / _yPosTime),
                   q.z};
    transform().SetLocalPosition(_run.offset);
    if (_run.yPosElapsed > _yPosTime) {
      _run.goDown = false;
      _run.yPosElapsed = 0;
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
  if (!_run.lerpColor) return;
  _run.elapsed += engine().time.deltaTime();
  sf::Renderer* body = rnd.Get();
  if (body != nullptr && greyMat != nullptr) {
    sf::Material& own = body->material();
    // The blend starts from the current colour, so it runs ahead of linear: with steps of 0.05 s
    // the shares are 0.2, 0.4, 0.6, 0.8 and 1, which leave 0.8, 0.48, 0.19, 0.04 and 0 of the old
    // colour.
    own.SetColor(
        sf::Color::Lerp(own.color(), greyMat->color(), sf::Math::Clamp01(_run.elapsed / _t)));
  }
  if (_run.elapsed > _t) {
    _run.lerpColor = false;
    _run.elapsed = 0;
  }
}

void StickmanEnemy::ChangeAnimState(AnimState state) {
  if (state != AnimState::dead) return;
  if (sf::Animator* anim = _animator.Get()) anim->SetBool("isDead", true);
}

void StickmanEnemy::Dead() {
  // Content may bind the death to more than one event: a second call would pay twice.
  if (_run.isDead) return;
  // Stops Movement, Hop and Rotation from the next OnUpdate, while the fade goes on.
  _run.isDead = true;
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
  // This clears isMove too, so a reused runner stands until GetMoveData is called.
  _run = {};
  // _startColor stays: it is read at the first start only, which a reused runner had.
}

void StickmanEnemy::TurnGrey() {
  _run.lerpColor = true;
  _run.elapsed = 0;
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
  // Together with kRideAfter this makes 4.5 seconds from death to hiding.
  co_await sf::WaitSeconds{kGoneAfterRide};
  gameObject().SetActive(false);
}

}  // namespace stickfall
