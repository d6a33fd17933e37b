#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
  H* Holder(const glm::vec3& at, float radius = 0.2f) {
    sf::SceneObject* object = engine.CreateObject("Holder");
    object->transform().SetPosition(at);
    if constexpr (std::is_same_v<H, StickmanHolder>) {
      object->layer = sf::Layers::NameToLayer("Enemy");
      auto* capsule = object->AddComponent<sf::CapsuleCollider>();
      capsule->isTrigger = true;
      capsule->radius = radius;
      capsule->height = 0.8f;
    } else {
      object->layer = sf::Layers::NameToLayer("juniorMonster");
      object->AddComponent<sf::SphereCollider>()->radius = radius;
    }
    return object->AddComponent<H>();
  }
  // The shipped projectile's measures: a 0.35 sphere at 45 units a second, 0.9 units a step.
  Projectile* ShippedProjectile() {
    engine.time.SetFixedDeltaTime(0.02);
    Projectile* projectile = MakeProjectile();
    projectile->GetComponent<Trigger>()->radius = 0.35f;
    projectile->_speed = 45;
    return projectile;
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

// A shot is aimed along its direction taken from the world origin, so only a shot started at the
// origin flies straight at its target: each shot here starts there, in its own direction, at a
// thin holder standing a tenth of a step further on than the one before. Wherever a holder stands
// between two of the bullet's places, it is struck. Checked only where each step ends, the holder
// half a step on was flown through.
TEST_F(Shot, ABulletFiredStraightAtAThinHolderStrikesItWhereverItStandsBetweenSteps) {
  // The second ten fly between the first ten's directions, clear of their holders.
  const auto fireAtTen = [&](float firstAngle, auto makeHolder) {
    std::vector<std::function<bool()>> dead;
    std::vector<glm::vec3> headings;
    for (int tenth = 0; tenth < 10; ++tenth) {
      const float angle = glm::radians(firstAngle + 36.0f * tenth);
      headings.emplace_back(std::sin(angle), 0, std::cos(angle));
      dead.push_back(makeHolder(headings.back() * (2.7f + 0.09f * tenth)));
    }
    // Started, a large monster's holder adds a capsule of its own (without a mesh, of the
    // capsule's default measures, half a unit wide): every capsule is made thin after that.
    Frames(1);
    std::vector<sf::CapsuleCollider*> capsules;
    for (const auto& object : engine.objects()) {
      object->GetComponents(capsules);
      for (sf::CapsuleCollider* capsule : capsules) {
        capsule->radius = 0.03f;
        capsule->height = 0.8f;
      }
    }
    for (const glm::vec3& heading : headings) {
      ShippedProjectile()->Launch({0, 0, 0}, heading, false);
    }
    Frames(10);
    std::string missed;
    for (int tenth = 0; tenth < 10; ++tenth) {
      if (!dead[tenth]()) missed += std::to_string(tenth) + " ";
    }
    return missed;
  };
  // A large monster's holder (a trigger capsule) and a junior holder (a solid sphere).
  EXPECT_EQ(fireAtTen(0,
                      [&](glm::vec3 at) {
                        StickmanHolder* holder = Holder<StickmanHolder>(at, 0.03f);
                        return std::function<bool()>([holder] { return holder->isDead(); });
                      }),
            "")
      << "tenths of a step flown through";
  EXPECT_EQ(fireAtTen(18,
                      [&](glm::vec3 at) {
                        JuniorStickmanHolder* holder = Holder<JuniorStickmanHolder>(at, 0.01f);
                        return std::function<bool()>([holder] { return holder->isDead(); });
                      }),
            "")
      << "tenths of a step flown through";
}

// Two groups of holders inside one step's path, one a third of the way on, one near its end: the
// nearer group is struck, as a check where the step ends would have struck the farther one. A
// bullet strikes one, a rocket the first place's two (up to three from one place).
TEST_F(Shot, WithinOneStepTheNearerHoldersAreStruckFirst) {
  struct Case {
    bool isRocket;
    glm::vec3 heading;
    int nearDead;
  };
  for (const Case c : {Case{false, {0, 0, 1}, 1}, Case{true, {0, 0, -1}, 2}}) {
    const glm::vec3 side(c.heading.z, 0, -c.heading.x);
    std::vector<JuniorStickmanHolder*> nearer, farther;
    for (float across : {-0.05f, 0.05f}) {
      nearer.push_back(Holder<JuniorStickmanHolder>(c.heading * 3.1f + side * across, 0.03f));
    }
    for (float across : {-0.1f, 0.0f, 0.1f}) {
      farther.push_back(Holder<JuniorStickmanHolder>(c.heading * 3.55f + side * across, 0.03f));
    }
    Projectile* shot = ShippedProjectile();
    shot->Launch({0, 0, 0}, c.heading, c.isRocket);
    Frames(10);
    EXPECT_EQ(Dead(nearer), c.nearDead) << (c.isRocket ? "rocket" : "bullet");
    EXPECT_EQ(Dead(farther), 0) << (c.isRocket ? "rocket" : "bullet");
    EXPECT_FALSE(shot->gameObject().activeSelf());
  }
}

// A projectile handed back to its pool and launched again starts its path where it is launched:
// a holder on the line from where it was switched off to its new start is not struck.
TEST_F(Shot, ARelaunchedProjectileDoesNotSweepFromWhereItLastFlew) {
  Projectile* bullet = ShippedProjectile();
  bullet->Launch({0, 0, 0}, {0, 0, 10}, false);
  Frames(20);
  bullet->CloseTheProjectile();
  const glm::vec3 last = bullet->transform().position();
  const glm::vec3 start(20, 0, 0);
  ASSERT_GT(last.z, 5);
  StickmanHolder* between = Holder<StickmanHolder>((last + start) * 0.5f);
  bullet->Launch(start, start + glm::vec3(0, 0, -10), false);
  Frames(5);
  EXPECT_FALSE(between->isDead());
  EXPECT_TRUE(bullet->gameObject().activeSelf());
  EXPECT_LT(bullet->transform().position().z, -1);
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
      {0, {1}, "death ", -1},  // never initialised
      {-5, {0}, "death ", 0},  // a negative start counts as 0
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
