#include <algorithm>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/game/enemies/BossFixture.h"

namespace stickfall::test {
namespace {

using Runners = Bosses;

// The shipped runner as a boss makes it: a child of the boss, in the boss's colour.
StickmanEnemy* MakeRunner(sf::Engine& engine, sf::Transform& boss, const glm::vec3& at) {
  auto* made = engine.resources.Load<sf::ObjectTemplate>("Enemies/Runner");
  sf::SceneObject* copy = made->Instantiate(&boss);
  copy->transform().SetPosition(at);
  return copy->GetComponent<StickmanEnemy>();
}

sf::SceneObject* HighPoint(sf::Engine& engine, float x) {
  sf::SceneObject* point = engine.CreateObject("High Point");
  point->tag = "BeachHighPoint";
  point->layer = sf::Layers::NameToLayer("Environment");
  point->transform().SetPosition({x, 0, 0});
  auto* box = point->AddComponent<sf::BoxCollider>();
  box->isTrigger = true;
  box->size = {1, 0.2f, 3};
  return point;
}

// The front end poses a skinned stickman from the animator on its parent: the shipped runner's
// body follows six bones of its own copy, stands as built at rest, and its animator plays the
// looping run until the runner dies, then the dead clip.
TEST_F(Runners, TheShippedRunnerIsASkinnedStickmanThatRunsUntilItDies) {
  sf::SceneObject* boss = engine.CreateObject("Boss");
  StickmanEnemy* runner = MakeRunner(engine, boss->transform(), {3, 0, 0});
  sf::SceneObject& body = runner->transform().Find("Body")->gameObject();
  auto* skin = body.GetComponent<sf::SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(skin->sharedMesh, nullptr);
  EXPECT_EQ(skin->sharedMesh->name, "Stickman");
  ASSERT_EQ(skin->bones.size(), size_t(sf::Mesh::kBoneCount));
  for (const auto& bone : skin->bones) {
    ASSERT_NE(bone.Get(), nullptr);
    EXPECT_EQ(bone.Get()->transform().parent(), &body.transform()) << bone.Get()->name;
  }
  std::vector<glm::mat4> skinning;
  skin->SkinMatrices(skinning);
  for (const glm::mat4& m : skinning) {
    EXPECT_LT(glm::distance(glm::vec3(m * glm::vec4(0, 0.5f, 0, 1)),
                            body.transform().TransformPoint({0, 0.5f, 0})), 1e-4f);
  }

  auto* animator = runner->GetComponent<sf::Animator>();
  ASSERT_NE(animator, nullptr);
  Frames(2);
  ASSERT_NE(animator->currentState(), nullptr);
  EXPECT_EQ(animator->currentState()->motion.name, "run");
  EXPECT_TRUE(animator->currentState()->motion.loop);
  runner->Dead();
  Frames(1);
  EXPECT_EQ(animator->currentState()->motion.name, "dead");
}

// 4 units a second straight at its boss, hopping once: over the first raised beach point and
// not over the second, and standing exactly on the boss when it gets there.
TEST_F(Runners, RunsAtItsBossAndHopsOnlyOverTheFirstHighPoint) {
  sf::SceneObject* boss = engine.CreateObject("Boss");
  HighPoint(engine, 9);
  HighPoint(engine, 3);
  StickmanEnemy* runner = MakeRunner(engine, boss->transform(), {12, 0, 0});
  runner->GetMoveData(&boss->transform());
  Frames(1);
  const float start = runner->transform().position().x;
  Seconds(1);
  EXPECT_NEAR(start - runner->transform().position().x, 4.0f, 0.1f);

  float peakFirst = 0;
  float peakSecond = 0;
  while (runner->transform().position().x > 0.01f && engine.time.time() < 5) {
    Frames(1);
    const glm::vec3 at = runner->transform().position();
    (at.x > 6 ? peakFirst : peakSecond) = std::max(at.x > 6 ? peakFirst : peakSecond, at.y);
  }
  EXPECT_TRUE(runner->hopped());
  EXPECT_GT(peakFirst, 0.03f);
  EXPECT_LT(peakSecond, 0.01f);
  Seconds(0.5);
  EXPECT_EQ(runner->transform().position(), boss->transform().position());
}

// The shipped beach's raised points are what a runner hops on.
TEST_F(Runners, HopsOverTheShippedBeachsRaisedPoint) {
  auto* beach = engine.resources.Load<sf::ObjectTemplate>("World/Platforms/Beach");
  ASSERT_NE(beach, nullptr);
  sf::SceneObject* platform = beach->Instantiate();
  sf::Transform* point = platform->transform().Find("Layout/High Point");
  ASSERT_NE(point, nullptr);
  const glm::vec3 hill = point->position();
  sf::SceneObject* boss = engine.CreateObject("Boss");
  boss->transform().SetPosition({hill.x - 6, 0, hill.z});
  StickmanEnemy* runner = MakeRunner(engine, boss->transform(), {hill.x + 6, 0, hill.z});
  runner->GetMoveData(&boss->transform());
  Seconds(2);
  EXPECT_TRUE(runner->hopped());
}

// A glide that begins within 1 unit of its holder hands over at once, without moving.
TEST_F(Runners, GlideFromNearTheHolderHandsOverAtOnce) {
  JuniorBoss* boss = Junior({0, 0, 20});
  boss->StartBoss(false);
  Frames(1);
  JuniorStickmanHolder* holder = boss->stickmanHolders[0].Get();
  StickmanEnemy* runner = MakeRunner(engine, boss->transform(),
                                     holder->transform().position() + glm::vec3(0.5f, 0, 0.5f));
  const glm::vec3 at = runner->transform().position();
  runner->PlaceMonster(holder);
  EXPECT_TRUE(holder->isBusy);
  EXPECT_TRUE(holder->gameObject().activeSelf());
  EXPECT_FALSE(runner->gameObject().activeSelf());
  EXPECT_EQ(runner->transform().position(), at);
  ASSERT_EQ(boss->activeStickmanList.size(), 1u);
  EXPECT_EQ(boss->activeStickmanList[0].Get(), holder);
}

// The riding point the test's ground gives: one platform covering z 0..20.
sf::Transform* rideTo = nullptr;
sf::Transform* TestGround(const glm::vec3& at) { return at.z >= 0 && at.z <= 20 ? rideTo : nullptr; }

// Its own death: 10 coins, collider off, the dead animation, a fade to grey, then it rides the
// platform under it (or nothing, off the ground) and is gone 4.5 s after dying.
TEST_F(Runners, DeathPaysFadesRidesTheGroundUnderItAndGoes) {
  sf::SceneObject* point = engine.CreateObject("Ride Point");
  rideTo = &point->transform();
  StickmanRagdoll::groundUnder = &TestGround;
  auto* grey = engine.resources.Load<sf::Material>("Enemies/Materials/Monster Grey");
  for (const float z : {10.0f, 40.0f}) {
    SCOPED_TRACE(z);
    sf::SceneObject* boss = engine.CreateObject("Boss");
    StickmanEnemy* runner = MakeRunner(engine, boss->transform(), {0, 0, z});
    Frames(1);
    const int coins = SA::SaveData.coins;
    runner->Dead();
    EXPECT_EQ(SA::SaveData.coins - coins, StickmanEnemy::kCoins);
    EXPECT_FALSE(runner->GetComponent<sf::Collider>()->enabled());
    EXPECT_TRUE(runner->_animator->GetBool("isDead"));
    Seconds(0.3);
    const sf::Color shown = runner->rnd->sharedMaterial()->color();
    EXPECT_NEAR(shown.r, grey->color().r, 1e-4f);
    EXPECT_NEAR(shown.g, grey->color().g, 1e-4f);
    EXPECT_NEAR(shown.b, grey->color().b, 1e-4f);
    Seconds(0.3);
    EXPECT_EQ(runner->transform().parent(), z < 20 ? rideTo : &boss->transform());
    Seconds(3.8);
    EXPECT_TRUE(runner->gameObject().activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(runner->gameObject().activeSelf());
  }
}

}  // namespace
}  // namespace stickfall::test
