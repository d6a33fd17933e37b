#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanHolder.h"
#include "game/shooting/Health.h"
#include "game/shooting/Projectile.h"
#include "game/shooting/Trigger.h"
#include "tests/game/shooting/ShootingFixture.h"

namespace stickfall::test {
namespace {

class Shot : public ::testing::Test, public ShootingFixture {
 protected:
  Projectile* MakeProjectile() {
    sf::SceneObject* object = Inactive("Projectile");
    sf::SceneObject* bullet = engine.CreateObject("Bullet", &object->transform());
    sf::SceneObject* rocket = engine.CreateObject("Rocket", &object->transform());
    Trigger* trigger = object->AddComponent<Trigger>();
    trigger->radius = 0.5f;
    trigger->targetLayer = sf::LayerMask::GetMask({"Enemy", "juniorMonster", "Default"});
    Projectile* projectile = object->AddComponent<Projectile>();
    projectile->bulletParent = bullet;
    projectile->rocket = rocket;
    projectile->_damage = 4;
    projectile->_speed = 0;  // stays where it is launched: the checks see one place
    object->SetActive(true);
    object->SetActive(false);
    return projectile;
  }
  // A large monster's holder: a trigger capsule on "Enemy". Junior holders are solid spheres.
  template <class H>
  H* Holder(const glm::vec3& at) {
    sf::SceneObject* object = engine.CreateObject("Holder");
    object->transform().SetPosition(at);
    if constexpr (std::is_same_v<H, StickmanHolder>) {
      object->layer = sf::Layers::NameToLayer("Enemy");
      auto* capsule = object->AddComponent<sf::CapsuleCollider>();
      capsule->isTrigger = true;
      capsule->radius = 0.2f;
      capsule->height = 0.8f;
    } else {
      object->layer = sf::Layers::NameToLayer("juniorMonster");
      object->AddComponent<sf::SphereCollider>()->radius = 0.2f;
    }
    return object->AddComponent<H>();
  }
  template <class H>
  int Dead(const std::vector<H*>& holders) {
    int dead = 0;
    for (H* holder : holders) dead += holder->isDead() ? 1 : 0;
    return dead;
  }
};

TEST_F(Shot, TargetPositionIsTheDirectionScaledTo500FromTheWorldOrigin) {
  Projectile* projectile = MakeProjectile();
  projectile->Launch({0, 1, 0}, {0, 1, 10}, false);
  EXPECT_EQ(projectile->targetPosition, glm::vec3(0, 0, 500));
  EXPECT_TRUE(projectile->gameObject().activeSelf());
  EXPECT_EQ(projectile->transform().position(), glm::vec3(0, 1, 0));
}

// The overlap must see the large monsters' holders, whose capsules are trigger volumes; a bullet
// strikes only the first holder reported, a rocket the first three.
TEST_F(Shot, ABulletStrikesOneOfTwoLargeMonsterHoldersARocketThreeOfFive) {
  std::vector<StickmanHolder*> two{Holder<StickmanHolder>({0, 0, 0.1f}),
                                   Holder<StickmanHolder>({0, 0, -0.1f})};
  Projectile* bullet = MakeProjectile();
  bullet->Launch({0, 0, 0}, {0, 0, 10}, false);
  Frames(2);
  EXPECT_EQ(Dead(two), 1);
  EXPECT_FALSE(bullet->gameObject().activeSelf());

  std::vector<JuniorStickmanHolder*> five;
  for (int i = 0; i < 5; ++i) five.push_back(Holder<JuniorStickmanHolder>({10, 0, 0.05f * i}));
  Projectile* rocket = MakeProjectile();
  rocket->Launch({10, 0, 0}, {10, 0, 10}, true);
  Frames(2);
  EXPECT_EQ(Dead(five), 3);
  EXPECT_FALSE(rocket->gameObject().activeSelf());
}

TEST_F(Shot, AnObjectWithHealthTakesTheDamageOnceAndTheBulletIsGone) {
  sf::SceneObject* crate = engine.CreateObject("Crate");
  crate->AddComponent<sf::SphereCollider>()->radius = 0.3f;
  Health* health = crate->AddComponent<Health>();
  health->InitializeHealth(10);
  Projectile* bullet = MakeProjectile();
  bullet->Launch({0, 0, 0}, {0, 0, 10}, false);
  Frames(5);
  EXPECT_EQ(health->currentHealth(), 6);
  EXPECT_FALSE(bullet->gameObject().activeSelf());
}

TEST_F(Shot, AProjectileThatHitsNothingIsSwitchedOffAfterFiveSeconds) {
  Projectile* bullet = MakeProjectile();
  bullet->Launch({0, 50, 0}, {0, 50, 10}, false);
  Frames(299);
  EXPECT_TRUE(bullet->gameObject().activeSelf());
  Frames(2);
  EXPECT_FALSE(bullet->gameObject().activeSelf());
}

TEST(Health, HitsRaiseOnHitUntilNothingIsLeftThenOnDeathEveryTime) {
  struct Case {
    int start;
    std::vector<int> hits;
    std::string events;
    int left;
  };
  const Case cases[] = {
      {10, {4, 4, 4}, "hit hit death ", -2},
      {0, {1}, "death ", -1},    // never initialised
      {-5, {0}, "death ", 0},    // a negative start counts as 0
      {3, {3, 1}, "death death ", -1},
  };
  sf::test::EngineFixture fixture;
  for (const Case& c : cases) {
    Health* health = fixture.engine.CreateObject("Target")->AddComponent<Health>();
    if (c.start != 0) health->InitializeHealth(c.start);
    std::string events;
    health->onHit.Add([&] { events += "hit "; });
    health->OnDeath.Add([&] { events += "death "; });
    for (int hit : c.hits) health->GetHit(hit);
    EXPECT_EQ(events, c.events) << "start " << c.start;
    EXPECT_EQ(health->currentHealth(), c.left) << "start " << c.start;
  }
}

}  // namespace
}  // namespace stickfall::test
