#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "game/framework/GameContent.h"
#include "game/shooting/AimManager.h"
#include "game/shooting/AmmoStorage.h"
#include "game/shooting/EnemyWeapon.h"
#include "game/shooting/Pistol.h"
#include "game/shooting/PlayerController.h"
#include "game/shooting/Projectile.h"
#include "game/shooting/Rocket.h"
#include "tests/game/shooting/ShootingFixture.h"

namespace stickfall::test {
namespace {

std::unique_ptr<sf::ObjectTemplate> BulletTemplate() {
  RegisterGameContent();
  const sf::Json json = sf::Json::parse(R"({"kind": "template", "root": {
    "name": "Projectile",
    "components": [
      {"type": "Trigger", "fields": {"radius": 0.3, "targetLayer": ["Enemy", "juniorMonster"]}},
      {"type": "Projectile", "fields": {"_speed": 50, "_damage": 2,
                                        "bulletParent": "Bullet", "rocket": "Rocket"}}],
    "children": [{"name": "Bullet"}, {"name": "Rocket", "active": false}]}})");
  std::vector<std::string> errors;
  sf::ContentReader reader("Projectile.json", errors);
  auto made = sf::ObjectTemplate::Read(json, reader);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return made;
}

// A weapon object on its own: the weapon, its storage and a barrel point, shot at a point ahead.
class Gun : public ::testing::Test, public ShootingFixture {
 protected:
  template <class W = Pistol>
  W* Make(float interval, int magazine) {
    sf::SceneObject* object = Inactive("Gun");
    sf::SceneObject* barrel = engine.CreateObject("Barrel", &object->transform());
    barrel->transform().SetLocalPosition({0, 1, 0.5f});
    storage = object->AddComponent<AmmoStorage>();
    storage->prefab = bullet.get();
    storage->_reloadBulletCount = magazine;
    W* weapon = object->AddComponent<W>();
    weapon->intervalTime = interval;
    weapon->barrelPoint = barrel;
    weapon->canAttack = true;
    object->SetActive(true);
    return weapon;
  }
  // Projectiles switched on (launched and not yet switched off).
  int InFlight() {
    int count = 0;
    for (const auto& object : engine.objects()) {
      const Projectile* projectile = object->GetComponent<Projectile>();
      count += projectile != nullptr && InScene(*object) && object->activeSelf() ? 1 : 0;
    }
    return count;
  }
  // Not the template's own object, which lives outside the scene.
  bool InScene(const sf::SceneObject& object) {
    return &object.scene() == &engine.scenes.activeScene();
  }
  int Spawned() {
    int count = 0;
    for (const auto& object : engine.objects()) {
      count += object->GetComponent<Projectile>() != nullptr && InScene(*object) ? 1 : 0;
    }
    return count;
  }

  std::unique_ptr<sf::ObjectTemplate> bullet = BulletTemplate();
  AmmoStorage* storage = nullptr;
  AimManager* aim = engine.CreateObject("Marker")->AddComponent<AimManager>();
};

// Frames of 0.04 s against the gate: the gathered time must exceed the interval, and what is
// over is dropped, so 0.1 s fires every third frame, every 0.12 s.
TEST_F(Gun, TheGateFiresOnTheFirstFramePastTheIntervalAndDropsTheExcess) {
  Make(0.1f, 50);
  std::vector<int> shots;
  for (int i = 1; i <= 9; ++i) {
    Frames(1, 0.04);
    shots.push_back(storage->bulletIndex());
  }
  EXPECT_EQ(shots, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
}

TEST_F(Gun, AFrameThatOnlyEqualsTheIntervalDoesNotFire) {
  Make(0.5f, 50);  // frames of 0.25 s: exact in binary
  Frames(2, 0.25);
  EXPECT_EQ(storage->bulletIndex(), 0);
  Frames(1, 0.25);
  EXPECT_EQ(storage->bulletIndex(), 1);
}

TEST_F(Gun, LettingGoForOneFrameRestartsTheCount) {
  Pistol* pistol = Make(0.1f, 50);
  Frames(2, 0.04);
  pistol->canAttack = false;
  Frames(1, 0.04);
  EXPECT_EQ(pistol->elapsedTime(), 0);
  pistol->canAttack = true;
  Frames(2, 0.04);
  EXPECT_EQ(storage->bulletIndex(), 0);
  Frames(1, 0.04);
  EXPECT_EQ(storage->bulletIndex(), 1);
}

TEST_F(Gun, TheLastShotOfAMagazineReloadsAtOnce) {
  Make(0.01f, 10);
  Frames(1);  // the storage's first frame loads the first magazine and the weapon fires
  Frames(9);
  EXPECT_EQ(storage->bulletIndex(), 0) << "the tenth shot reloaded";
  EXPECT_EQ(storage->magazineList().size(), 10u);
  EXPECT_EQ(InFlight(), 10);
  Frames(1);
  EXPECT_EQ(storage->bulletIndex(), 1);
  EXPECT_EQ(InFlight(), 11);
}

// The space bar drops what is left of the magazine; those projectiles were never fired, so they
// go back to the supply instead of being lost.
TEST_F(Gun, TheSpaceBarAfterThreeShotsLoadsTenNewAndReturnsTheSevenLeft) {
  Pistol* pistol = Make(0.01f, 10);
  Frames(3);
  pistol->canAttack = false;
  ASSERT_EQ(storage->bulletIndex(), 3);
  const sf::Ref<Projectile> left = storage->magazineList().front();
  script.PressKey(frame(), sf::Key::Space);
  Frames(1);
  EXPECT_EQ(storage->bulletIndex(), 0);
  EXPECT_EQ(storage->magazineList().size(), 10u);
  EXPECT_EQ(storage->bulletList().size(), 500u - 3 - 10);
  EXPECT_EQ(storage->bulletList().back(), storage->bulletList()[storage->bulletList().size() - 1]);
  const auto& supply = storage->bulletList();
  EXPECT_EQ(supply[supply.size() - 7], left) << "back at the end of the supply, in order";
  EXPECT_EQ(InFlight(), 3);
}

TEST_F(Gun, RocketsFireRocketsAndOtherWeaponsBullets) {
  Make<Rocket>(0.01f, 10);
  Frames(2);
  const Projectile* rocket = nullptr;
  for (const auto& object : engine.objects()) {
    const Projectile* p = object->GetComponent<Projectile>();
    if (p != nullptr && InScene(*object) && object->activeSelf()) rocket = p;
  }
  ASSERT_NE(rocket, nullptr);
  EXPECT_EQ(rocket->myType, ProjectileTypes::Rocket);
  EXPECT_TRUE(rocket->rocket->activeSelf());
  EXPECT_FALSE(rocket->bulletParent->activeSelf());
}

// 500 projectiles a storage, ever: switched-off ones come back, so a fast weapon held for well
// over 500 shots is still firing and nothing new was spawned.
TEST_F(Gun, HeldForMoreThanFiveHundredShotsItIsStillFiring) {
  Make(0.02f, 30);
  aim->hitPoint = {0, 1, 1000};  // nothing to hit: each projectile lives its 5 seconds
  const int spawned = Spawned();
  EXPECT_EQ(spawned, AmmoStorage::kSupplySize);
  int shots = 0;
  int lastIndex = 0;
  for (int frameNumber = 0; frameNumber < 60 * 40; ++frameNumber) {  // 40 s: ~1300 shots
    Frames(1);
    const int index = storage->bulletIndex();
    shots += index > lastIndex ? index - lastIndex : (index == 0 && lastIndex != 0 ? 1 : 0);
    lastIndex = index;
  }
  EXPECT_GT(shots, 1000);
  const int before = storage->bulletIndex();
  Frames(3);
  EXPECT_NE(storage->bulletIndex(), before) << "still firing";
  EXPECT_EQ(Spawned(), spawned);
  EXPECT_LE(InFlight() + storage->bulletList().size() + storage->magazineList().size(), 500u);
}

TEST_F(Gun, AMagazineOfZeroNeverFires) {
  Make(0.01f, 0);
  Frames(5);
  EXPECT_EQ(InFlight(), 0);
  EXPECT_FALSE(storage->magazineIsFull());
}

TEST_F(Gun, EnemyWeaponTargetsStayWithinItsOffsetsOfTheAvatar) {
  sf::SceneObject* avatar = Inactive("Avatar");
  avatar->transform().SetPosition({3, 1, 7});
  avatar->AddComponent<PlayerController>();
  avatar->SetActive(true);
  EnemyWeapon* weapon = Make<EnemyWeapon>(1000, 10);
  glm::vec3 low(100), high(-100);
  for (int i = 0; i < 500; ++i) {
    const glm::vec3 offset = weapon->Target() - glm::vec3(3, 1, 7);
    low = glm::min(low, offset);
    high = glm::max(high, offset);
  }
  EXPECT_EQ(low, glm::vec3(-2, 0, 0));
  EXPECT_EQ(high, glm::vec3(1, 2, 0));
}

}  // namespace
}  // namespace stickfall::test
