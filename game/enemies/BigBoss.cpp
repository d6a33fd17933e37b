/*
 * Fills a boss with runners and takes it apart again. OnCreate builds one runner per holder, and
 * StartBoss places the boss and sends the runners at once or after a wait. The catch volume passes
 * each accepted runner to OpenStickman, which pairs it with a free holder. Severed parts come back
 * through SeverBodyPart, which lifts the body or ends it in Dead. StartBoss enters the boss in the
 * wave's active list and Dead takes it out.
 */
#include "game/enemies/BigBoss.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/BossRunners.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanEnemy.h"
#include "game/shooting/Trigger.h"

namespace stickfall {

void BigBoss::OnCreate() {
  _bodyParts.reserve(8);
  // Every holder may carry a live stickman at once: no growth while the boss fills in play.
  activeStickmanList.reserve(stickmanHolders.size());
  if (Trigger* catchVolume = trigger.Get()) {
    catchVolume->onTrigger.Add(this, [this](sf::SceneObject& obj) { OpenStickman(obj); });
    catchVolume->SetAcceptFilter(this, [this](sf::SceneObject& obj) { return Accepts(obj); });
    // Off until Init or a start switches it on, so no runner is caught while the holders are still
    // being prepared.
    catchVolume->SetEnabled(false);
  }
  for (const sf::Ref<JuniorStickmanHolder>& holder : stickmanHolders) {
    if (JuniorStickmanHolder* live = holder.Get()) {
      live->bigBoss = this;
      live->PrepareStickman();
      // Hidden now, not only at the first frame's set-up: the frame of the start would
      // otherwise draw the whole figure filled before any runner has arrived.
      live->gameObject().SetActive(false);
    }
  }
  BossRunners::Make(*this, prefStickman, stickmanHolders.size(), _runners);
}

void BigBoss::OnStart() { Init(); }

// The catch volume is enabled last: a runner caught earlier could be given a holder that has not
// been initialised.
void BigBoss::Init() {
  for (const sf::Ref<JuniorStickmanHolder>& holder : stickmanHolders) {
    if (JuniorStickmanHolder* live = holder.Get()) {
      live->bigBoss = this;
      live->Init();
    }
  }
  if (Trigger* catchVolume = trigger.Get()) catchVolume->SetEnabled(true);
}

void BigBoss::StartBoss(bool isDelay) {
  gameObject().SetActive(true);
  // Cleared so that a boss started again can be lifted again.
  _movedUp = false;
  transform().SetLocalPosition(startPos);
  const int count = static_cast<int>(stickmanHolders.size());
  if (isDelay) {
    StartRoutine(DelayedStart(count));
  } else {
    if (Trigger* catchVolume = trigger.Get()) catchVolume->SetEnabled(true);
    SpawnStickman(count);
  }
  // The wave counts the boss at once, even on a delayed start whose runners set off 15 seconds
  // later.
  if (EnemyController* wave = EnemyController::scr.Get()) {
    wave->bigBossIndex += 1;
    wave->activeBigBossList.emplace_back(this);
  }
}

sf::Routine BigBoss::DelayedStart(int count) {
  co_await sf::WaitRealSeconds{kDelayedStart};
  if (Trigger* catchVolume = trigger.Get()) catchVolume->SetEnabled(true);
  SpawnStickman(count);
}

void BigBoss::SpawnStickman(int count) {
  // Read before any runner is taken, so that Release gets the start of this batch. With 10 runners
  // taken from index 0 it gets first 0 and made 10, and at 0.2 seconds apart they need about 1.8
  // seconds to leave.
  const int first = _runnersSent;
  int made = 0;
  for (int i = 0; i < count; ++i) {
    StickmanEnemy* runner = BossRunners::Take(gameObject(), _runners, _runnersSent);
    // When no runner is left the batch is cut short, and the ones already taken are still
    // released.
    if (runner == nullptr) break;
    BossRunners::SendFromSide(*runner, transform(), aliveMaterial, engine().random);
    ++made;
  }
  if (made > 0) StartRoutine(BossRunners::Release(_runners, first, made, kRunnerInterval, engine().time));
}

bool BigBoss::Accepts(sf::SceneObject& obj) const {
  const StickmanEnemy* runner = obj.GetComponent<StickmanEnemy>();
  if (runner == nullptr || runner->isHit) return false;
  // Another boss's runner may cross this volume; only one parented under this boss counts.
  return runner->GetComponentInParent<BigBoss>(true) == this;
}

void BigBoss::OpenStickman(sf::SceneObject& obj) {
  StickmanEnemy* runner = obj.GetComponent<StickmanEnemy>();
  // Checked here as well as in the volume's filter, because this method is public and can be
  // called without passing through it.
  if (runner == nullptr || !Accepts(obj)) return;
  // Marked before the hand-over, so that Accepts refuses the same runner from here on.
  runner->isHit = true;
  JuniorStickmanHolder* holder = BossRunners::FirstFree(stickmanHolders);
  runner->PlaceMonster(holder);
  // One line per runner handed a holder; a runner with none to take leaves without it.
  if (holder != nullptr) sf::Log::Info("TEST");
}

void BigBoss::ClosedStickman() { _stickman_index = std::max(0, _stickman_index - 1); }

void BigBoss::SeverBodyPart(BodyPart::PartType partType) {
  switch (BossRunners::Sever(_bodyParts, partType, animator.Get(), false)) {
    case BossRunners::Severed::goDown:
      if (!_movedUp) StartRoutine(MoveUp());
      break;
    case BossRunners::Severed::die:
      Dead();
      break;
    case BossRunners::Severed::nothing:
      break;
  }
}

// A plain function, not a coroutine: the flag is set during the call itself, before the lift is
// started, so a second request cannot start another lift.
sf::Routine BigBoss::MoveUp() {
  _movedUp = true;
  return BossRunners::Lift(transform());
}

void BigBoss::Dead() {
  if (_isDead) return;
  // Set before the holders die, because their deaths can sever further parts and lead back here.
  _isDead = true;
  for (size_t i = 0; i < activeStickmanList.size(); ++i) {
    if (JuniorStickmanHolder* holder = activeStickmanList[i].Get()) holder->Dead(false, true);
  }
  if (EnemyController* wave = EnemyController::scr.Get()) {
    wave->DeadControl(false, true);
    // Removes every entry for this boss, including a second one left by a repeated start.
    std::erase_if(wave->activeBigBossList,
                  [this](const sf::Ref<BigBoss>& entry) { return entry.Get() == this; });
  }
  gameObject().SetActive(false);
}

}  // namespace stickfall
