/*
 * Carries a boss's runners from copy to target and answers damage to its body, keeping no state of
 * its own. Make fills the caller's list, Take picks from it through the caller's `sent` counter,
 * SendFromSide or SendOnBoss colours, places and aims a runner, and Release switches hidden ones
 * on over time. Sever returns what the caller has still to do, and Lift raises the body as a
 * routine.
 */
#include "game/enemies/BossRunners.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanEnemy.h"
#include "game/enemies/WavePool.h"

namespace stickfall {

// The list is emptied first, so every early return leaves it empty or holding just the runners
// made so far: its size, not `count`, tells how many exist.
void BossRunners::Make(sf::Component& boss, sf::ObjectTemplate* pref, size_t count,
                       std::vector<sf::Ref<StickmanEnemy>>& out) {
  out.clear();
  if (count == 0) return;
  if (pref == nullptr) {
    sf::Log::Warning("Boss " + boss.gameObject().HierarchyPath() +
                     ": no prefStickman, so no runner will fill it");
    return;
  }
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    sf::SceneObject* copy = WavePool::Make(pref, &boss.transform());
    if (copy == nullptr) return;
    StickmanEnemy* runner = copy->GetComponent<StickmanEnemy>();
    if (runner == nullptr) {
      sf::Log::Warning("Boss " + boss.gameObject().HierarchyPath() +
                       ": prefStickman has no StickmanEnemy on its root");
      return;
    }
    out.emplace_back(runner);
  }
}

// Moves `sent` past runners that are gone as well as the one returned. With five slots, `sent` at
// 2 and slot 2 gone, it returns slot 3 and leaves `sent` at 4.
StickmanEnemy* BossRunners::Take(const sf::SceneObject& boss,
                                 const std::vector<sf::Ref<StickmanEnemy>>& runners, int& sent) {
  while (sent < static_cast<int>(runners.size())) {
    StickmanEnemy* runner = runners[sent++].Get();
    if (runner != nullptr) return runner;
  }
  sf::Log::Warning("Boss " + boss.HierarchyPath() + ": every runner is already sent");
  return nullptr;
}

void BossRunners::SendFromSide(StickmanEnemy& runner, sf::Transform& boss, sf::Material* material,
                               sf::Random& random) {
  const int side = random.Range(0, 2);
  const float dz = random.Range(0.0f, kDepth);
  const glm::vec3 p = boss.position();
  runner.ChangeMaterial(material);
  runner.gameObject().SetActive(false);
  runner.transform().SetPosition({side == 1 ? p.x - kSide : p.x + kSide, p.y, p.z + dz});
  runner.GetMoveData(&boss);
}

void BossRunners::SendOnBoss(StickmanEnemy& runner, sf::Transform& boss, sf::Material* material) {
  runner.ChangeMaterial(material);
  runner.gameObject().SetActive(true);
  runner.transform().SetPosition(boss.position());
  runner.GetMoveData(&boss);
}

// The list and the clock are held by reference across the waits, so both must outlive the routine.
// A runner that is gone by its due time is skipped, but its slot still takes its time.
sf::Routine BossRunners::Release(const std::vector<sf::Ref<StickmanEnemy>>& runners, int first,
                                 int count, double interval, const sf::Time& clock) {
  const double start = clock.unscaledTime();
  for (int i = 0; i < count; ++i) {
    const double due = start + interval * i;
    // With a start at 100 and an interval of 0.5, waking for runner 1 at 100.52 leaves a wait of
    // 0.48 for runner 2, due at 101.
    if (clock.unscaledTime() < due) co_await sf::WaitRealSeconds{due - clock.unscaledTime()};
    const size_t at = static_cast<size_t>(first + i);
    if (at >= runners.size()) co_return;
    if (StickmanEnemy* runner = runners[at].Get()) runner->gameObject().SetActive(true);
  }
}

BossRunners::Severed BossRunners::Sever(std::vector<BodyPart::PartType>& severed,
                                        BodyPart::PartType partType, sf::Animator* animator,
                                        bool logCount) {
  severed.push_back(partType);
  const size_t n = severed.size();
  if (logCount) sf::Log::Info(std::to_string(n));
  if (n == 1) {
    if (animator == nullptr) return Severed::nothing;
    if (partType == BodyPart::PartType::rightLeg) animator->SetBool("isInjuredRight", true);
    if (partType == BodyPart::PartType::leftLeg) animator->SetBool("isInjuredLeft", true);
    return Severed::nothing;
  }
  if (n == 2) {
    if (EnemyController* wave = EnemyController::scr.Get()) wave->ChangeVerticalDirection(true);
    if (animator != nullptr) animator->SetBool("isDown", true);
    return Severed::goDown;
  }
  if (n == 3) return Severed::die;
  sf::Log::Info("abartma");
  return Severed::nothing;
}

// Does not mark the holder it returns, so asking again before isBusy is set gives the same one.
JuniorStickmanHolder* BossRunners::FirstFree(
    const std::vector<sf::Ref<JuniorStickmanHolder>>& holders) {
  for (const sf::Ref<JuniorStickmanHolder>& holder : holders) {
    JuniorStickmanHolder* live = holder.Get();
    if (live != nullptr && !live->isBusy) return live;
  }
  return nullptr;
}

sf::Routine BossRunners::Lift(sf::Transform& body) {
  float elps = 0;
  const glm::vec3 goal = body.localPosition() + glm::vec3(0, kLift, 0);
  const sf::Time& time = body.gameObject().engine().time;
  while (elps < kLiftTime) {
    elps += time.deltaTime();
    // The goal stays fixed while the share grows to 1, so the body ends exactly on it: with frames
    // of 0.125 s the gap goes 0.1, 0.05, 0.
    body.SetLocalPosition(sf::Math::Lerp(body.localPosition(), goal, sf::Math::Clamp01(elps / kLiftTime)));
    co_await sf::NextFrame{};
  }
}

}  // namespace stickfall
