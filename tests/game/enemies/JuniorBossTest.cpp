#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/shooting/Trigger.h"
#include "tests/game/enemies/BossFixture.h"

namespace stickfall::test {
namespace {

// How tall a figure stands in the world, from its mesh and its object's scale.
float Height(const sf::Renderer& figure) {
  return figure.localBounds().size().y * figure.transform().lossyScale().y;
}

using JuniorBosses = Bosses;

// The shipped figure: legs of 8, a body of 9, arms of 3 and a head of 2 (33 holders), so it dies
// at its 23rd stickman death (33 - 10) unless a third part goes first.
TEST_F(JuniorBosses, ShippedFigureLimpsGoesDownRisesAndDiesAtItsDeathCount) {
  JuniorBoss* boss = Junior();
  ASSERT_EQ(boss->stickmanHolders.size(), 33u);
  StartFilled(*boss);
  sf::Animator* anim = boss->animator.Get();
  ASSERT_NE(anim, nullptr);
  sf::LogCapture log;

  // A leg of 8 is severed at its 7th death (one left): the boss limps on it.
  Shoot(*boss, "Left Leg", 6);
  EXPECT_FALSE(anim->GetBool("isInjuredLeft"));
  Shoot(*boss, "Left Leg", 1);
  EXPECT_TRUE(anim->GetBool("isInjuredLeft"));
  EXPECT_FALSE(anim->GetBool("isInjuredRight"));
  EXPECT_TRUE(log.Contains("1"));

  // The body of 9 at its 8th: down, and lifted by 0.1 over a quarter second.
  const float y = boss->transform().localPosition().y;
  Shoot(*boss, "Body", 8);
  EXPECT_TRUE(anim->GetBool("isDown"));
  EXPECT_TRUE(log.Contains("2"));
  Seconds(0.4);
  EXPECT_NEAR(boss->transform().localPosition().y, y + 0.1f, 1e-4f);

  // 15 dead so far; the 23rd death kills it though no third part is severed.
  EXPECT_EQ(boss->activeStickmanList.size(), 33u - 15u);
  Shoot(*boss, "Right Leg", 4);
  Shoot(*boss, "Left Arm", 2);
  Shoot(*boss, "Right Arm", 1);
  EXPECT_FALSE(boss->isDead());
  EXPECT_EQ(boss->bodyParts().size(), 2u);
  const int coinsBefore = SA::SaveData.coins;
  Shoot(*boss, "Head", 1);
  EXPECT_TRUE(boss->isDead());
  EXPECT_FALSE(boss->gameObject().activeSelf());
  // The parts emptied by the death still report: the third is the death itself, the arms and
  // the head one too many each.
  EXPECT_EQ(boss->bodyParts().size(), 6u);
  EXPECT_EQ(log.Count("abartma"), 3u);

  // The other ten blew off with it, each paying its coins and dropping its ragdoll; they stay in
  // the list, as the death leaves it (the one shot left it first).
  int dead = 0;
  for (const auto& holder : boss->stickmanHolders) dead += holder->isDead();
  EXPECT_EQ(dead, 33);
  EXPECT_EQ(SA::SaveData.coins - coinsBefore, 11 * JuniorStickmanHolder::kCoins);
  EXPECT_EQ(boss->activeStickmanList.size(), 10u);
  for (const auto& holder : boss->stickmanHolders) {
    EXPECT_TRUE(holder->ragdollStickman->activeSelf());
    EXPECT_EQ(holder->ragdollStickman->transform().parent(), nullptr);
  }
}

// An arm severed first plays nothing; the next part severed still brings the boss down, and a
// third kills it; a part that goes again during that death is one too many ("abartma").
// A boss's figure is empty in the very frame it starts: its holders show only as runners arrive.
TEST_F(JuniorBosses, AStartedBossShowsNoHolderInTheFrameOfItsStart) {
  const auto shown = [](const std::vector<sf::Ref<JuniorStickmanHolder>>& holders) {
    int count = 0;
    for (const auto& holder : holders) count += holder->gameObject().activeInHierarchy() ? 1 : 0;
    return count;
  };
  JuniorBoss* junior = Junior();
  junior->StartBoss(false);
  EXPECT_EQ(shown(junior->stickmanHolders), 0);
  BigBoss* big = Big({10, 0, 20});
  big->StartBoss(false);
  EXPECT_EQ(shown(big->stickmanHolders), 0);
}

// Runner i leaves i x 0.2 s of real time after the start, however the frames fall: at 0.03 s a
// frame, 32 waits of 0.2 s would each round up to 0.21 and the last of 33 runners would leave a
// third of a second late.
TEST_F(JuniorBosses, RunnersLeaveOnTheirOwnScheduleWhateverTheFrameLength) {
  JuniorBoss* boss = Junior();
  ASSERT_EQ(boss->stickmanHolders.size(), 33u);
  boss->StartBoss(false);
  const auto released = [&] {
    int count = 0;
    for (const auto& runner : boss->runners()) {
      if (runner && (runner->gameObject().activeSelf() || runner->isHit)) ++count;
    }
    return count;
  };
  for (int frame = 0; frame < 213; ++frame) engine.Step(0.03);  // 6.39 s
  EXPECT_EQ(released(), 32);
  engine.Step(0.03);  // 6.42 s: the last one, due at 6.4 s
  EXPECT_EQ(released(), 33);
}

TEST_F(JuniorBosses, ArmFirstPlaysNothingThenDownThenDead) {
  JuniorBoss* boss = Junior();
  StartFilled(*boss);
  sf::Animator* anim = boss->animator.Get();
  sf::LogCapture log;
  Shoot(*boss, "Right Arm", 3);  // 3 × 0.2 leaves nobody: the third death severs it
  EXPECT_EQ(boss->bodyParts().size(), 1u);
  EXPECT_FALSE(anim->GetBool("isInjuredLeft") || anim->GetBool("isInjuredRight") ||
               anim->GetBool("isDown"));
  Shoot(*boss, "Head", 2);
  EXPECT_TRUE(anim->GetBool("isDown"));
  EXPECT_FALSE(boss->isDead());
  Shoot(*boss, "Left Arm", 3);
  EXPECT_TRUE(boss->isDead());
  // The legs and the body, emptied by the death, report after it: one too many each.
  EXPECT_EQ(boss->bodyParts().size(), 6u);
  EXPECT_EQ(log.Count("abartma"), 3u);
}

// A second kill of one stickman (two projectiles in one frame) changes nothing and pays nothing.
TEST_F(JuniorBosses, SecondKillOfAHolderDoesNothing) {
  JuniorBoss* boss = Junior();
  StartFilled(*boss);
  JuniorStickmanHolder* holder = Live(*boss, "Body")[0];
  BodyPartJunior* body = Part(*boss, "Body");
  holder->Dead(true, false);
  const int coins = SA::SaveData.coins;
  const int health = body->bodyHealth();
  holder->Dead(true, false);
  EXPECT_EQ(SA::SaveData.coins, coins);
  EXPECT_EQ(body->bodyHealth(), health);
  EXPECT_EQ(boss->activatedCount(), 1);
  EXPECT_EQ(boss->activeStickmanList.size(), 32u);
}

// Holders start hidden on the juniorMonster layer in the boss's colour, their ragdolls at 0.4.
TEST_F(JuniorBosses, HoldersAreHiddenInTheBossColourUntilFilled) {
  JuniorBoss* boss = Junior();
  auto* blue = engine.resources.Load<sf::Material>("Enemies/Materials/Monster Blue");
  ASSERT_NE(blue, nullptr);
  boss->aliveMaterial = blue;
  boss->StartBoss(false);
  Frames(1);
  for (const auto& holder : boss->stickmanHolders) {
    EXPECT_FALSE(holder->gameObject().activeSelf());
    EXPECT_EQ(holder->gameObject().layer, sf::Layers::NameToLayer("juniorMonster"));
    EXPECT_EQ(holder->renderer->sharedMaterial(), blue);
    ASSERT_TRUE(holder->ragdollStickman);
    EXPECT_FALSE(holder->ragdollStickman->activeSelf());
    EXPECT_NEAR(holder->ragdollStickman->transform().lossyScale().x, 0.4f, 1e-5f);
    // A dying stickman neither shrinks nor grows: its ragdoll is as tall as the figure it replaces.
    EXPECT_NEAR(Height(*holder->ragdollStickman->GetComponent<StickmanRagdoll>()->renderer.Get()),
                Height(*holder->renderer.Get()), 0.01f);
  }
}

// The boss stands still for 7 s plus its own 0.25..2 s after its start and after every death,
// then closes in on the avatar by (0.3 + r) × dt of the distance a frame; near it, it catches.
TEST_F(JuniorBosses, PausesAfterEveryDeathThenWalksAndCatches) {
  JuniorBoss* boss = Junior({0, 0, 30});
  StartFilled(*boss);
  player->transform().SetPosition({0, 0, 0});
  wave->StartMoving(true);
  SA::SetIsGame(true);
  const float pause = JuniorBoss::kHitWaitTime + boss->myRandom();
  EXPECT_GE(boss->myRandom(), 0.25f);
  EXPECT_LE(boss->myRandom(), 2.0f);

  // Shot every 5 s for 30 s, it never takes a step.
  for (int i = 0; i < 6; ++i) {
    Seconds(5);
    Live(*boss, "Body").empty() ? Live(*boss, "Right Leg")[0]->Dead(true, false)
                                : Live(*boss, "Body")[0]->Dead(true, false);
  }
  EXPECT_FLOAT_EQ(boss->transform().position().z, 30);

  Seconds(pause - 0.1);
  EXPECT_FLOAT_EQ(boss->transform().position().z, 30);
  Seconds(0.2);
  const float z = boss->transform().position().z;
  EXPECT_LT(z, 30);
  // A frame closes between 0.305 and 0.31 of dt's share of what is left.
  Frames(1);
  const float step = (z - boss->transform().position().z) / z;
  EXPECT_GE(step, 0.305f * static_cast<float>(kFrame) - 1e-5f);
  EXPECT_LE(step, 0.31f * static_cast<float>(kFrame) + 1e-5f);
  EXPECT_FALSE(player->_isDead);

  Seconds(15);
  EXPECT_TRUE(player->_isDead);
  EXPECT_FALSE(wave->move());
  EXPECT_LT(glm::length(boss->transform().position()), JuniorBoss::kCatchDistance + 1);
}

// The catch volume takes runners of its own boss only, each once; another boss's runner
// standing in it for good hides nobody (the volume looks past it), and a runner that finds every
// holder taken leaves without a holder or coins.
TEST_F(JuniorBosses, CatchVolumeTakesItsOwnRunnersPastOthers) {
  JuniorBoss* boss = Junior({0, 0, 20});
  JuniorBoss* neighbour = Junior({30, 0, 20});
  neighbour->StartBoss(false);
  boss->StartBoss(false);
  Frames(1);
  // The neighbour's first runner, stopped inside this boss's catch volume.
  StickmanEnemy* stranger = neighbour->runners()[0].Get();
  stranger->gameObject().SetActive(true);
  stranger->GetMoveData(nullptr);
  stranger->transform().SetPosition(boss->transform().position());
  Frames(3);
  EXPECT_FALSE(stranger->isHit);
  EXPECT_TRUE(stranger->gameObject().activeSelf());

  Seconds(12);
  EXPECT_EQ(boss->activeStickmanList.size(), boss->stickmanHolders.size());
  EXPECT_FALSE(stranger->isHit);
  for (const auto& runner : boss->runners()) {
    EXPECT_TRUE(runner->isHit);
    EXPECT_FALSE(runner->gameObject().activeSelf());
  }

  // One runner too many: it is taken, finds nothing free and goes, paying nothing.
  const int coins = SA::SaveData.coins;
  auto* runnerTemplate = engine.resources.Load<sf::ObjectTemplate>("Enemies/Runner");
  sf::SceneObject* extra = runnerTemplate->Instantiate(&boss->transform());
  extra->transform().SetPosition(boss->transform().position());
  Frames(3);
  EXPECT_TRUE(extra->GetComponent<StickmanEnemy>()->isHit);
  EXPECT_FALSE(extra->activeSelf());
  EXPECT_EQ(SA::SaveData.coins, coins);
  EXPECT_EQ(boss->activeStickmanList.size(), boss->stickmanHolders.size());
}

}  // namespace
}  // namespace stickfall::test
