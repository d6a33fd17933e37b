/*
 * Drives one junior boss from its prepared, hidden state to its death. OnCreate makes the stickmen
 * and runners in advance; StartBoss then shows the boss, sends the runners and enters it in the
 * wave's index and active list. Runners that reach the catch trigger are given a free holder, and
 * the boss closes in on the player whenever no stickman has been closed for a while. Closed
 * stickmen and severed parts both lead to Dead, which reports to EnemyController so that the next
 * monsters can start.
 */
#include "game/enemies/JuniorBoss.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/BossRunners.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanEnemy.h"
#include "game/framework/SA.h"
#include "game/shooting/PlayerController.h"
#include "game/shooting/Trigger.h"

namespace stickfall {

void JuniorBoss::OnCreate() {
  _bodyParts.reserve(8);
  // Every holder may carry a live stickman at once: no growth while the boss fills in play.
  activeStickmanList.reserve(stickmanHolders.size());
  if (Trigger* catchVolume = trigger.Get()) {
    catchVolume->onTrigger.Add(this, [this](sf::SceneObject& obj) { OpenStickman(obj); });
    // The filter turns away foreign or already caught runners; the trigger stays off until a start
    // or Init enables it.
    catchVolume->SetAcceptFilter(this, [this](sf::SceneObject& obj) { return Accepts(obj); });
    catchVolume->SetEnabled(false);
  }
  // Everything a start needs is made now, while the wave is built: a boss started mid-level
  // copies no template.
  for (const sf::Ref<JuniorStickmanHolder>& holder : stickmanHolders) {
    if (JuniorStickmanHolder* live = holder.Get()) {
      live->juniorBoss = this;
      live->PrepareStickman();
      // Hidden now, not only at the first frame's set-up: the frame of the start would
      // otherwise draw the whole figure filled before any runner has arrived.
      live->gameObject().SetActive(false);
    }
  }
  BossRunners::Make(*this, prefStickman, stickmanHolders.size(), _runners);
}

void JuniorBoss::OnStart() {
  Init();
  // A random extra wait per boss, so that two bosses hit together need not start moving again
  // together.
  _myRandom = engine().random.Range(0.25f, 2.0f);
}

void JuniorBoss::Init() {
  for (const sf::Ref<JuniorStickmanHolder>& holder : stickmanHolders) {
    if (JuniorStickmanHolder* live = holder.Get()) {
      live->juniorBoss = this;
      live->Init();
    }
  }
  if (Trigger* catchVolume = trigger.Get()) catchVolume->SetEnabled(true);
}

void JuniorBoss::OnUpdate() {
  if (!SA::IsGame()) return;
  const float dt = engine().time.deltaTime();
  _hitElapsed += dt;
  // ClosedStickman sets _hitElapsed back to zero, so steady hits hold the boss in place; it
  // advances only after a pause of kHitWaitTime plus its own random extra.
  if (_hitElapsed <= kHitWaitTime + _myRandom) return;
  const float r = engine().random.Range(0.005f, 0.01f);
  const PlayerController* player = PlayerController::scr.Get();
  if (player == nullptr) return;
  const glm::vec3 avatar = player->transform().position();
  const glm::vec3 p = transform().position();
  // Unlike the wave's pull on the bigger monsters, this follows the player in x as well as z and
  // keeps only the height. At 0.02 s a frame the share is about 0.006.
  const glm::vec3 moved = sf::Math::Lerp(p, {avatar.x, p.y, avatar.z}, sf::Math::Clamp01((0.3f + r) * dt));
  transform().SetPosition(moved);
  if (glm::distance(moved, avatar) < kCatchDistance) {
    if (EnemyController* wave = EnemyController::scr.Get()) {
      // Stopped before EndGame, after which the wave ignores StartMoving.
      wave->StartMoving(false);
      wave->EndGame();
    }
    if (PlayerController* caught = PlayerController::scr.Get()) caught->_isDead = true;
  }
}

void JuniorBoss::StartBoss(bool isDelay) {
  gameObject().SetActive(true);
  transform().SetLocalPosition(startPos);
  _activatedCount = 0;
  _movedUp = false;
  const int count = static_cast<int>(stickmanHolders.size());
  if (isDelay) {
    StartRoutine(DelayedStart(count));
  } else {
    if (Trigger* catchVolume = trigger.Get()) catchVolume->SetEnabled(true);
    SpawnStickman(count);
  }
  // StartNextSmall relies on this step to reach the next boss, so both StartBoss overloads must do
  // it exactly once. With a delayed start it happens at once, before any runner is sent.
  if (EnemyController* wave = EnemyController::scr.Get()) {
    wave->smallBossIndex += 1;
    wave->activeSmallBossList.emplace_back(this);
  }
}

// Neither argument is used; they only select this overload, where the runners are set on the boss
// and no staggered release is started.
void JuniorBoss::StartBoss(float, bool) {
  gameObject().SetActive(true);
  transform().SetLocalPosition(startPos);
  _activatedCount = 0;
  _movedUp = false;
  if (Trigger* catchVolume = trigger.Get()) catchVolume->SetEnabled(true);
  SpawnStickman(static_cast<int>(stickmanHolders.size()), false);
  if (EnemyController* wave = EnemyController::scr.Get()) {
    wave->smallBossIndex += 1;
    wave->activeSmallBossList.emplace_back(this);
  }
}

sf::Routine JuniorBoss::DelayedStart(int count) {
  co_await sf::WaitRealSeconds{kDelayedStart};
  if (Trigger* catchVolume = trigger.Get()) catchVolume->SetEnabled(true);
  SpawnStickman(count);
}

StickmanEnemy* JuniorBoss::TakeRunner() {
  return BossRunners::Take(gameObject(), _runners, _runnersSent);
}

void JuniorBoss::SpawnStickman(int count) {
  // Taken before the loop passes _runnersSent to TakeRunner, so that first and made describe this
  // batch alone. If the runners run out early, only those really taken are released.
  const int first = _runnersSent;
  int made = 0;
  for (int i = 0; i < count; ++i) {
    StickmanEnemy* runner = TakeRunner();
    if (runner == nullptr) break;
    BossRunners::SendFromSide(*runner, transform(), aliveMaterial, engine().random);
    ++made;
  }
  if (made > 0) StartRoutine(ReleaseRunners(first, made));
}

void JuniorBoss::SpawnStickman(int count, bool) {
  for (int i = 0; i < count; ++i) {
    StickmanEnemy* runner = TakeRunner();
    if (runner == nullptr) break;
    BossRunners::SendOnBoss(*runner, transform(), aliveMaterial);
  }
}

sf::Routine JuniorBoss::ReleaseRunners(int first, int count) {
  return BossRunners::Release(_runners, first, count, kRunnerInterval, engine().time);
}

bool JuniorBoss::Accepts(sf::SceneObject& obj) const {
  const StickmanEnemy* runner = obj.GetComponent<StickmanEnemy>();
  if (runner == nullptr || runner->isHit) return false;
  // Bosses can stand close together, so a runner counts only for the boss it is parented under.
  return runner->GetComponentInParent<JuniorBoss>(true) == this;
}

void JuniorBoss::OpenStickman(sf::SceneObject& obj) {
  StickmanEnemy* runner = obj.GetComponent<StickmanEnemy>();
  if (runner == nullptr || !Accepts(obj)) return;
  // Marked before it is placed, so Accepts refuses the same runner if the trigger reports it
  // again.
  runner->isHit = true;
  runner->PlaceMonster(BossRunners::FirstFree(stickmanHolders));
}

void JuniorBoss::ClosedStickman() {
  _stickman_index = std::max(0, _stickman_index - 1);
  _hitElapsed = 0;
  _activatedCount += 1;
  const int holders = static_cast<int>(stickmanHolders.size());
  // With 30 holders the boss dies once 20 stickmen have been closed and _stickman_index is down to
  // 5 or less. The signed holder count matters: with 8 holders the limit is -2, where an unsigned
  // one would wrap to a huge number.
  if (_activatedCount >= holders - 10 && _stickman_index <= 5) Dead();
}

void JuniorBoss::SeverBodyPart(BodyPart::PartType partType) {
  switch (BossRunners::Sever(_bodyParts, partType, animator.Get(), true)) {
    case BossRunners::Severed::goDown:
      // _movedUp keeps a second goDown result from starting another lift on top of the first.
      if (!_movedUp) StartRoutine(MoveUp());
      break;
    case BossRunners::Severed::die:
      Dead();
      break;
    case BossRunners::Severed::nothing:
      break;
  }
}

sf::Routine JuniorBoss::MoveUp() {
  // This is a plain function returning Lift's routine, not a coroutine itself, so the flag is set
  // during the call and not when the routine first runs.
  _movedUp = true;
  return BossRunners::Lift(transform());
}

void JuniorBoss::Dead() {
  if (_isDead) return;
  // Set before the holders are killed, so a call that comes back here through ClosedStickman or
  // SeverBodyPart returns at once and the death is reported only once.
  _isDead = true;
  // Killed with an explosion, they stay in the list; a list that shrank under this loop (it does
  // not today) would only end it early.
  for (size_t i = 0; i < activeStickmanList.size(); ++i) {
    if (JuniorStickmanHolder* holder = activeStickmanList[i].Get()) holder->Dead(false, true);
  }
  if (EnemyController* wave = EnemyController::scr.Get()) {
    // May start the next bosses, which append themselves to activeSmallBossList. The removal below
    // looks for this boss by identity, so those new entries are left alone.
    wave->DeadControl(true, false);
    std::erase_if(wave->activeSmallBossList,
                  [this](const sf::Ref<JuniorBoss>& entry) { return entry.Get() == this; });
  }
  gameObject().SetActive(false);
}

}  // namespace stickfall
