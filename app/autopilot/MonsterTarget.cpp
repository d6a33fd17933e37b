/*
 * Chooses the monster to shoot at and reports its distance, its live stickmen and their positions.
 * Nearest searches the wave's three lists with one shared best distance, then weighs the winner
 * against the current target. A target it builds holds at most one of the three references, and
 * the other methods use the first one that is set.
 */
#include "app/autopilot/MonsterTarget.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanHolder.h"

namespace stickfall {
namespace {

template <class List>
glm::vec3 PositionIn(const List& list, int index) {
  // A bad index or an empty entry yields the world origin, which a caller cannot tell from a real
  // position, so keep the index below Count().
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return glm::vec3(0);
  const auto* holder = list[static_cast<size_t>(index)].Get();
  return holder != nullptr ? holder->transform().position() : glm::vec3(0);
}

bool Live(const JuniorBoss& boss) { return !boss.isDead() && !boss.activeStickmanList.empty(); }
bool Live(const BigBoss& boss) { return !boss.isDead() && !boss.activeStickmanList.empty(); }
// Here isDead is a field while the two bosses have a method, hence separate overloads instead of
// one template.
bool Live(const BossManager& monster) { return !monster.isDead && !monster.activeStickmanList.empty(); }

// The nearest live entry of one list, if nearer than `best`.
template <class Boss>
Boss* NearestIn(const std::vector<sf::Ref<Boss>>& list, const glm::vec3& from, float& best) {
  Boss* nearest = nullptr;
  for (const sf::Ref<Boss>& entry : list) {
    Boss* boss = entry.Get();
    if (boss == nullptr || !boss->gameObject().activeInHierarchy() || !Live(*boss)) continue;
    const float distance = glm::distance(boss->transform().position(), from);
    // A negative best means nothing has been found yet. The strict comparison keeps the earlier
    // entry on a tie, and a list with nothing nearer returns null and leaves best as it was.
    if (best < 0 || distance < best) {
      best = distance;
      nearest = boss;
    }
  }
  return nearest;
}

}  // namespace

MonsterTarget MonsterTarget::Nearest(const glm::vec3& from, const MonsterTarget& current) {
  MonsterTarget target;
  const EnemyController* wave = EnemyController::scr.Get();
  if (wave == nullptr) return target;
  float best = -1;
  if (BossManager* large = NearestIn(wave->activeMonster, from, best)) target._large = large;
  if (JuniorBoss* junior = NearestIn(wave->activeSmallBossList, from, best)) {
    // Clears the reference set from an earlier list; otherwise two would be set, and Distance or
    // Count could answer for the wrong monster.
    target = {};
    target._junior = junior;
  }
  if (BigBoss* big = NearestIn(wave->activeBigBossList, from, best)) {
    target = {};
    target._big = big;
  }
  // A dead or emptied current target has a count of 0 and so cannot be kept.
  const float kept = current.Count() > 0 ? current.Distance(from) : -1;
  // With the nearest at 10 and a margin of 1.5, a current target at 11.2 is kept and one at 12 is
  // given up.
  if (kept >= 0 && kept <= best + kSwitchMargin) return current;
  return target;
}

float MonsterTarget::Distance(const glm::vec3& from) const {
  // Liveness is not tested here, so a dead monster still has a distance; Nearest checks Count
  // first.
  if (const JuniorBoss* boss = _junior.Get()) return glm::distance(boss->transform().position(), from);
  if (const BigBoss* boss = _big.Get()) return glm::distance(boss->transform().position(), from);
  if (const BossManager* monster = _large.Get()) return glm::distance(monster->transform().position(), from);
  return -1;
}

int MonsterTarget::Count() const {
  // Going through Live gives 0 for a dead monster even while stickmen remain in its list.
  if (const JuniorBoss* boss = _junior.Get()) return Live(*boss) ? static_cast<int>(boss->activeStickmanList.size()) : 0;
  if (const BigBoss* boss = _big.Get()) return Live(*boss) ? static_cast<int>(boss->activeStickmanList.size()) : 0;
  if (const BossManager* monster = _large.Get()) {
    return Live(*monster) ? static_cast<int>(monster->activeStickmanList.size()) : 0;
  }
  return 0;
}

glm::vec3 MonsterTarget::StickmanPosition(int index) const {
  // The index refers to the active list as it is now, so it may mean another stickman once that
  // list changes.
  if (const JuniorBoss* boss = _junior.Get()) return PositionIn(boss->activeStickmanList, index);
  if (const BigBoss* boss = _big.Get()) return PositionIn(boss->activeStickmanList, index);
  if (const BossManager* monster = _large.Get()) return PositionIn(monster->activeStickmanList, index);
  return glm::vec3(0);
}

}  // namespace stickfall
