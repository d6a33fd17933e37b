#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/BossManager.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanHolder.h"
#include "game/shooting/Projectile.h"
#include "engine/physics/Collider.h"
#include "game/shooting/PlayerController.h"
#include "game/world/InfinityEnviorement.h"
#include "tests/support/PlayFixture.h"

namespace stickfall::test {
namespace {

// Whole levels of the shipped game, played from the menu with a finger scripted frame by frame.
class WavePlay : public PlayFixture {
 protected:
  // Boots into the saved level `level` (counted from 0), taps start, and finds its wave built.
  void StartLevel(int level) {
    PlayFixture::StartLevel(level);
    if (HasFatalFailure()) return;
    ASSERT_NE(EnemyController::scr.Get(), nullptr);
    ASSERT_TRUE(EnemyController::scr->built()) << "the level's start builds its wave";
  }
};

TEST_F(WavePlay, TheFirstLevelsJuniorBossIsWonByShootingEveryStickmanOnIt) {
  StartLevel(0);
  EnemyController* wave = EnemyController::scr.Get();
  ASSERT_EQ(wave->smallBossList.size(), 1u);
  JuniorBoss* boss = wave->smallBossList[0].Get();
  ASSERT_EQ(wave->activeSmallBossList.size(), 1u) << "level 0 starts its junior boss at once";
  PlayerController::scr->weaponUpgrade.ChangeWeapon(5);
  Seconds(1);  // its runners stand on it already and take their holders one a step
  EXPECT_EQ(boss->activeStickmanList.size(), boss->stickmanHolders.size());
  const int coins = SA::SaveData.coins;

  size_t pick = 0;
  int onTarget = 0;
  for (int frame = 0; frame < 60 * 30 && SA::IsGame(); ++frame) {
    const auto& alive = boss->activeStickmanList;
    if (alive.empty()) break;
    if (++onTarget > 60) {
      ++pick;
      onTarget = 0;
    }
    const JuniorStickmanHolder* target = alive[pick % alive.size()].Get();
    if (target == nullptr) continue;
    AimAt(target->transform().position());
    Frames(1);
  }
  EXPECT_TRUE(boss->isDead());
  EXPECT_FALSE(boss->gameObject().activeSelf());
  EXPECT_EQ(wave->smallDeadCount(), 1);
  EXPECT_FALSE(SA::IsGame());
  EXPECT_FALSE(wave->isGameEnding()) << "won, not caught";
  EXPECT_GE(SA::SaveData.coins, coins + 10 * static_cast<int>(boss->stickmanHolders.size()))
      << "every stickman paid, the last ones blown off by the boss's death";
  Seconds(1.2);
  EXPECT_TRUE(PanelShown(PanelType::win));
  EXPECT_EQ(SA::SaveData.level, 1);
}

// The stickmen the aim would choose from: the first junior boss in play, else the first big boss.
template <class Boss>
const JuniorStickmanHolder* Pick(const std::vector<sf::Ref<Boss>>& bosses, size_t pick) {
  for (const auto& boss : bosses) {
    if (boss && !boss->activeStickmanList.empty()) {
      return boss->activeStickmanList[pick % boss->activeStickmanList.size()].Get();
    }
  }
  return nullptr;
}

// Each level of junior and big bosses: the saved level (counted from 0), its junior and big
// bosses, and how many junior bosses its first rule starts.
struct BossLevelCase {
  int level;
  size_t juniors, bigs, first;
};
class BossLevel : public WavePlay, public ::testing::WithParamInterface<BossLevelCase> {};

TEST_P(BossLevel, JuniorBossesThenTheBigBossesAreShotDownAndTheLevelIsWon) {
  const BossLevelCase c = GetParam();
  StartLevel(c.level);
  EnemyController* wave = EnemyController::scr.Get();
  ASSERT_EQ(wave->smallBossList.size(), c.juniors);
  ASSERT_EQ(wave->bigBossList.size(), c.bigs);
  EXPECT_EQ(wave->activeSmallBossList.size(), c.first);
  PlayerController::scr->weaponUpgrade.ChangeWeapon(5);
  bool bigInPlay = false;
  size_t pick = 0;
  int onTarget = 0;
  for (int frame = 0; frame < 60 * 120 && SA::IsGame(); ++frame) {
    bigInPlay = bigInPlay || !wave->activeBigBossList.empty();
    if (++onTarget > 60) {
      ++pick;
      onTarget = 0;
    }
    const JuniorStickmanHolder* target = Pick(wave->activeSmallBossList, pick);
    if (target == nullptr) target = Pick(wave->activeBigBossList, pick);
    if (target != nullptr) AimAt(target->transform().position());
    Frames(1);
  }
  EXPECT_EQ(wave->smallDeadCount(), static_cast<int>(c.juniors));
  EXPECT_EQ(wave->bigDeadCount(), static_cast<int>(c.bigs));
  EXPECT_TRUE(bigInPlay);
  EXPECT_FALSE(SA::IsGame());
  EXPECT_FALSE(wave->isGameEnding()) << "won, not caught";
  Seconds(1.2);
  EXPECT_TRUE(PanelShown(PanelType::win));
  EXPECT_EQ(SA::SaveData.level, c.level + 1);
}

// The second level starts one junior boss on the centre line; the fourth, two; the eighth a
// big boss before any junior boss.
INSTANTIATE_TEST_SUITE_P(WavePlay, BossLevel,
                         ::testing::Values(BossLevelCase{1, 2, 1, 1}, BossLevelCase{3, 3, 1, 2},
                                           BossLevelCase{7, 4, 2, 0}));

// Each large-monster level of the game: the saved level (counted from 0) and its monster.
class LargeLevel : public WavePlay, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(LargeLevel, IsWonByShootingTheMonstersStickmenUntilItCollapses) {
  StartLevel(GetParam().first);
  EnemyController* wave = EnemyController::scr.Get();
  ASSERT_EQ(wave->activeMonster.size(), 1u);
  BossManager* monster = wave->activeMonster[0].Get();
  EXPECT_EQ(monster->gameObject().name, GetParam().second);
  PlayerController::scr->weaponUpgrade.ChangeWeapon(5);  // the fastest gun keeps the test short
  const int coins = SA::SaveData.coins;
  ASSERT_GT(monster->activeStickmanList.size(), 50u);

  // Like a player, it gives up on a stickman that a second of fire did not hit (the body or the
  // stickmen in front can shade one from the avatar's barrel) and turns to the next.
  size_t pick = 0;
  int onTarget = 0;
  for (int frame = 0; frame < 60 * 60 && SA::IsGame(); ++frame) {
    const auto& alive = monster->activeStickmanList;
    if (alive.empty()) break;
    if (++onTarget > 60) {
      ++pick;
      onTarget = 0;
    }
    const StickmanHolder* target = alive[pick % alive.size()].Get();
    if (target == nullptr) continue;
    AimAt(target->transform().position());
    Frames(1);
  }
  EXPECT_TRUE(monster->isDead);
  EXPECT_TRUE(wave->activeMonster.empty());
  EXPECT_FALSE(SA::IsGame());
  EXPECT_FALSE(wave->isGameEnding()) << "won, not caught";
  EXPECT_GT(SA::SaveData.coins, coins);
  Seconds(1.2);
  EXPECT_TRUE(PanelShown(PanelType::win));
  EXPECT_EQ(SA::SaveData.level, GetParam().first + 1);
}

INSTANTIATE_TEST_SUITE_P(WavePlay, LargeLevel,
                         ::testing::Values(std::make_pair(2, "Huggy"), std::make_pair(5, "Godzilla"),
                                           std::make_pair(8, "Spider")));

TEST_F(WavePlay, WaitingLetsTheMonsterReachTheAvatarAndLosesTheLevel) {
  StartLevel(2);
  EnemyController* wave = EnemyController::scr.Get();
  BossManager* monster = wave->activeMonster[0].Get();
  const float start = monster->transform().position().z;
  Seconds(4.5);
  EXPECT_FLOAT_EQ(monster->transform().position().z, start) << "it holds for 5 idle seconds";
  for (int frame = 0; frame < 60 * 20 && SA::IsGame(); ++frame) Frames(1);
  EXPECT_FALSE(SA::IsGame());
  EXPECT_TRUE(wave->isGameEnding());
  EXPECT_TRUE(PlayerController::scr->_isDead);
  EXPECT_LT(glm::distance(monster->transform().position(), PlayerController::scr->transform().position()),
            EnemyController::kCatchDistance);
  Seconds(1.2);
  EXPECT_TRUE(PanelShown(PanelType::lose));
  EXPECT_EQ(InfinityEnviorement::scr->moveSpeed, 0) << "the ground braked to a stop";
  const float caught = monster->transform().localPosition().z;
  const glm::vec3 avatar = PlayerController::scr->transform().position();
  const float caughtAt = glm::distance(monster->transform().position(), avatar);
  Seconds(1);
  EXPECT_LT(monster->transform().localPosition().z, caught) << "the monster slides back";
  EXPECT_GT(glm::distance(monster->transform().position(), avatar), caughtAt + 0.5f)
      << "back is away from the avatar, not through it";
  EXPECT_EQ(SA::SaveData.level, 2);
}

TEST_F(WavePlay, WaitingLetsTheFirstJuniorBossWalkUpAndLosesTheLevel) {
  StartLevel(0);
  EnemyController* wave = EnemyController::scr.Get();
  JuniorBoss* boss = wave->smallBossList[0].Get();
  for (int frame = 0; frame < 60 * 30 && SA::IsGame(); ++frame) Frames(1);
  EXPECT_FALSE(SA::IsGame());
  EXPECT_TRUE(wave->isGameEnding()) << "caught through the wave's loss";
  EXPECT_TRUE(PlayerController::scr->_isDead);
  Seconds(1.2);
  EXPECT_TRUE(PanelShown(PanelType::lose));
  EXPECT_EQ(InfinityEnviorement::scr->moveSpeed, 0);
  const float caught = boss->transform().localPosition().z;
  const glm::vec3 avatar = PlayerController::scr->transform().position();
  const float caughtAt = glm::distance(boss->transform().position(), avatar);
  Seconds(1);
  EXPECT_LT(boss->transform().localPosition().z, caught) << "the junior boss slides back too";
  EXPECT_GT(glm::distance(boss->transform().position(), avatar), caughtAt + 0.5f)
      << "back is away from the avatar, not through it";
  EXPECT_EQ(SA::SaveData.level, 0);
}

}  // namespace
}  // namespace stickfall::test
