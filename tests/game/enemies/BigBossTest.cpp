#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "tests/game/enemies/BossFixture.h"

namespace stickfall::test {
namespace {

using BigBosses = Bosses;

// The shipped big boss: legs of 10, a body of 12, arms of 5 and a head of 4 (46 holders). Each
// runner it accepts writes "TEST"; its ragdolls are half size. Dead stickmen never kill it by
// count: only its third severed part does, after at least 8 + 8 + 10 deaths here.
TEST_F(BigBosses, FillsWithOneLinePerRunnerAndDiesOnlyAtItsThirdPart) {
  BigBoss* boss = Big();
  ASSERT_EQ(boss->stickmanHolders.size(), 46u);
  sf::LogCapture log;
  StartFilled(*boss);
  EXPECT_EQ(log.Count("TEST"), 46u);
  for (const auto& holder : boss->stickmanHolders) {
    EXPECT_NEAR(holder->ragdollStickman->transform().lossyScale().x, 0.5f, 1e-5f);
  }
  sf::Animator* anim = boss->animator.Get();

  // Deaths that sever nothing do not count: three in each arm and in the head.
  Shoot(*boss, "Left Arm", 3);
  Shoot(*boss, "Right Arm", 3);
  Shoot(*boss, "Head", 3);
  EXPECT_TRUE(boss->bodyParts().empty());
  // A leg of 10 goes at its 8th death, the body of 12 at its 10th.
  Shoot(*boss, "Left Leg", 8);
  EXPECT_TRUE(anim->GetBool("isInjuredLeft"));
  Shoot(*boss, "Right Leg", 8);
  EXPECT_TRUE(anim->GetBool("isDown"));
  Shoot(*boss, "Body", 9);
  EXPECT_FALSE(boss->isDead()) << "34 deaths, two parts";
  const int coins = SA::SaveData.coins;
  Shoot(*boss, "Body", 1);
  EXPECT_TRUE(boss->isDead());
  EXPECT_FALSE(boss->gameObject().activeSelf());
  // The eleven left blew off with it, and each paid, as did the last one shot.
  EXPECT_EQ(SA::SaveData.coins - coins, 12 * JuniorStickmanHolder::kCoins);
}

TEST_F(BigBosses, OnePartGoneLeavesItAliveLimpingOnlyOnALeg) {
  struct Case {
    const char* part;
    int holders;
    const char* limp;  // nullptr: no animation
  };
  for (const Case c : {Case{"Left Leg", 10, "isInjuredLeft"}, Case{"Right Leg", 10, "isInjuredRight"},
                       Case{"Body", 12, nullptr}}) {
    SCOPED_TRACE(c.part);
    BigBoss* boss = Big();
    StartFilled(*boss);
    sf::Animator* anim = boss->animator.Get();
    Shoot(*boss, c.part, c.holders);
    EXPECT_FALSE(boss->isDead());
    EXPECT_EQ(boss->bodyParts().size(), 1u);
    for (const char* parameter : {"isInjuredLeft", "isInjuredRight", "isDown"}) {
      EXPECT_EQ(anim->GetBool(parameter), c.limp != nullptr && std::string(c.limp) == parameter)
          << parameter;
    }
    boss->gameObject().SetActive(false);
  }
}

}  // namespace
}  // namespace stickfall::test
