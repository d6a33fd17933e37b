/*
 * Drives a PlayerController through scripted pointer and key input, one simulated frame at a time,
 * and checks what reaches its weapon, collider, rotation and the wave. A press raises the aim flag
 * on InputPlayer; the controller turns that into an armed weapon, an enabled collider and a halted
 * wave, and a release undoes the arming. FakeWave records the calls it gets, so the tests can
 * count them by frame. The jump tests build on the same avatar and check that the aim flag held
 * during the flight is settled on landing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/shooting/AimManager.h"
#include "game/shooting/InputPlayer.h"
#include "game/shooting/PlayerController.h"
#include "game/shooting/Weapon.h"
#include "tests/game/shooting/ShootingFixture.h"

namespace stickfall::test {
namespace {

// A weapon that never fires, so the avatar's switches can be read on it alone.
class Holster : public Weapon {};

class Avatar : public ::testing::Test, public ShootingFixture {
 protected:
  Avatar() {
    wave = engine.CreateObject("Wave")->AddComponent<FakeWave>();
    engine.CreateObject("Marker")->AddComponent<AimManager>();
    // Built inactive so that the collider, the input and the weapon list are all in place before
    // the avatar is switched on; only then is weapon 0 chosen.
    sf::SceneObject* avatar = Inactive("Avatar");
    avatar->AddComponent<sf::CapsuleCollider>();
    input = avatar->AddComponent<InputPlayer>();
    player = avatar->AddComponent<PlayerController>();
    for (int i = 0; i < 3; ++i) {
      sf::SceneObject* object = Inactive("Weapon " + std::to_string(i), &avatar->transform());
      object->AddComponent<Holster>();
      player->weaponUpgrade.weapons.push_back(object);
    }
    avatar->SetActive(true);
    player->weaponUpgrade.ChangeWeapon(0);
    collider = avatar->GetComponent<sf::CapsuleCollider>();
  }

  FakeWave* wave = nullptr;
  InputPlayer* input = nullptr;
  PlayerController* player = nullptr;
  sf::Collider* collider = nullptr;
};

// An index past the end of the list must change nothing: the previous weapon stays active and
// armed, and a warning is logged.
TEST_F(Avatar, ChangeWeaponActivatesOneWeaponObjectAndArmsTheAvatarWithIt) {
  player->weaponUpgrade.ChangeWeapon(2);
  const auto& weapons = player->weaponUpgrade.weapons;
  EXPECT_FALSE(weapons[0]->activeSelf());
  EXPECT_FALSE(weapons[1]->activeSelf());
  EXPECT_TRUE(weapons[2]->activeSelf());
  EXPECT_EQ(player->weapon(), weapons[2]->GetComponent<Weapon>());

  sf::LogCapture log;
  player->weaponUpgrade.ChangeWeapon(8);  // a type the avatar has no object for
  EXPECT_TRUE(weapons[2]->activeSelf());
  EXPECT_EQ(player->weapon(), weapons[2]->GetComponent<Weapon>());
  EXPECT_TRUE(log.Contains(sf::LogLevel::Warning, "PlayerController: no weapon object 8 (the avatar has 3)"));
}

TEST_F(Avatar, AimingArmsTheWeaponAndHaltsTheWaveReleasingDisarms) {
  script.Down(frame(), {100, 100});
  // Three frames of holding give three "halt" entries: the wave is told again on each aiming
  // frame, not just on the first.
  Frames(3);
  EXPECT_TRUE(input->isAim);
  EXPECT_TRUE(player->weapon()->canAttack);
  EXPECT_TRUE(collider->enabled());
  EXPECT_EQ(player->inputElapsed, 0);
  EXPECT_EQ(wave->calls, (std::vector<std::string>{"halt", "halt", "halt"}));

  script.Up(frame(), {100, 100});
  Frames(1);
  EXPECT_FALSE(input->isAim);
  EXPECT_FALSE(player->weapon()->canAttack);
  EXPECT_FALSE(collider->enabled());
}

// The wave advances again only after more than 5 seconds without any input; a held key (input
// that is not aiming) pauses the count without resetting it.
TEST_F(Avatar, TheWaveAdvancesAfterFiveIdleSecondsAndHeldInputPausesTheCount) {
  script.Down(frame(), {100, 100}).Up(frame(), {100, 100});  // one frame: never aims
  Frames(1);
  EXPECT_FALSE(input->isAim);
  Frames(1);
  // Drops what the press and release recorded and starts the count from zero, so the sums below
  // are exact.
  wave->calls.clear();
  player->inputElapsed = 0;

  Frames(32, 0.125);  // 4 idle seconds (steps exact in binary)
  script.KeyDown(frame(), sf::Key::Space);
  Frames(24, 0.125);  // 3 held seconds count nothing
  script.KeyUp(frame(), sf::Key::Space);
  // The frame of the key's release already counts as idle: 4 + 0.125 = 4.125.
  Frames(1, 0.125);
  EXPECT_TRUE(wave->calls.empty());
  EXPECT_EQ(player->inputElapsed, 4.125f);
  // 4.125 + 7 * 0.125 is exactly 5, which is not enough; the next frame makes 5.125 and the wave
  // moves.
  Frames(7, 0.125);
  EXPECT_TRUE(wave->calls.empty()) << "5 seconds exactly are not more than 5";
  Frames(1, 0.125);
  EXPECT_EQ(wave->calls, (std::vector<std::string>{"move"}));
  Frames(1, 0.125);
  EXPECT_EQ(wave->calls.size(), 2u) << "repeats every idle frame";
}

// Each frame closes 4/60 of the angle that is left, not a fixed number of degrees: 90 becomes 84
// after one frame, then 78.4. The second check compares the ratio of the two angles for that
// reason.
TEST_F(Avatar, TurnsTowardsTheAimPointClosingRotationSpeedTimesDeltaOfTheAngle) {
  AimManager::scr->hitPoint = {10, 0, 0};  // a quarter turn to the right
  script.Down(frame(), {100, 100});
  Frames(1);
  const float after1 = sf::Math::Angle(player->transform().rotation(),
                                       sf::Math::LookRotation({1, 0, 0}));
  EXPECT_NEAR(after1, 90 * (1 - 4.0f / 60), 0.05);
  Frames(1);
  const float after2 = sf::Math::Angle(player->transform().rotation(),
                                       sf::Math::LookRotation({1, 0, 0}));
  EXPECT_NEAR(after2 / after1, 1 - 4.0f / 60, 1e-3);

  script.Up(frame(), {100, 100});
  Frames(600);
  EXPECT_LT(sf::Math::Angle(player->transform().rotation(), glm::quat(1, 0, 0, 0)), 0.01f)
      << "back to rest once the weapon is down";
}

// The finger is never lifted here, so the weapon has to stay down after Dead() even though the
// press goes on.
TEST_F(Avatar, DeadStopsTheWeaponAndEndsTheLevelAsLost) {
  bool lost = false;
  SA::onEnd.Add([&](bool win) { lost = !win; });
  script.Down(frame(), {100, 100});
  Frames(2);
  ASSERT_TRUE(player->weapon()->canAttack);
  player->Dead();
  Frames(2);
  EXPECT_TRUE(player->_isDead);
  EXPECT_FALSE(player->weapon()->canAttack) << "it would fire on behind the lose panel";
  EXPECT_FALSE(collider->enabled());
  EXPECT_TRUE(lost);
  EXPECT_FALSE(SA::IsGame());
  // The listener captures a local by reference and onEnd is shared beyond this test, so it is
  // cleared before the local goes out of scope.
  SA::onEnd.Clear();
}

TEST_F(Avatar, StopFiringDropsTheAimFlagAndTheWeapon) {
  script.Down(frame(), {100, 100});
  Frames(2);
  // No frame runs after this call: the flag, the weapon and the collider must all change inside
  // it.
  player->StopFiring();
  EXPECT_FALSE(input->isAim);
  EXPECT_FALSE(player->weapon()->canAttack);
  EXPECT_FALSE(collider->enabled());
}

// The avatar starts with a yaw of 60 degrees, so that facing forward after the landing is a result
// of the jump and not the starting pose.
class Jump : public Avatar {
 protected:
  Jump() {
    seat = engine.CreateObject("Seat");
    seat->transform().SetPosition({0, 1, 4});
    player->carPosition = seat;
    player->transform().SetEulerAngles({0, 60, 0});
  }
  sf::SceneObject* seat = nullptr;
};

TEST_F(Jump, ArcsOntoTheSeatWhereverItMovedAndEndsFacingForward) {
  sf::Animator* animator = player->gameObject().AddComponent<sf::Animator>();
  player->_animator = animator;
  player->JumpCar();
  EXPECT_TRUE(player->jumping);
  // Halfway along, the arc is above the straight line.
  Frames(30);
  // The straight line to a seat at height 1 is at 0.5 here; the arc must add more than 0.4 to it.
  EXPECT_GT(player->transform().position().y, 0.5f + 0.4f);
  // Moved in mid-flight: the landing is checked against the new place, so a target remembered at
  // take-off would fail.
  seat->transform().SetPosition({2, 1, 6});
  Frames(40);
  EXPECT_FALSE(player->jumping);
  const glm::vec3 landed = player->transform().position();
  EXPECT_NEAR(landed.x, 2, 1e-4);
  EXPECT_NEAR(landed.y, 1, 1e-4);
  EXPECT_NEAR(landed.z, 6, 1e-4);
  EXPECT_LT(sf::Math::Angle(player->transform().rotation(), glm::quat(1, 0, 0, 0)), 0.01f);
}

// The aim flag is frozen while jumping; a finger lifted meanwhile must not leave it set.
TEST_F(Jump, AFingerLiftedDuringTheJumpStopsTheWeaponWhenTheJumpEnds) {
  script.Down(frame(), {100, 100});
  Frames(1);
  player->JumpCar();
  // Scheduled five frames ahead, well inside the jump, which is still running after 30 frames and
  // over by 70.
  script.Up(frame() + 5, {100, 100});
  Frames(30);
  EXPECT_TRUE(input->isAim) << "frozen during the jump";
  Frames(40);
  ASSERT_FALSE(player->jumping);
  EXPECT_FALSE(input->isAim);
  // The flag is already down when the jump is over; the weapon is checked one frame later, once
  // the controller has had a step to read it.
  Frames(1);
  EXPECT_FALSE(player->weapon()->canAttack);
}

// The counterpart of the test above: landing must not clear the flag blindly, as a press that is
// still held goes on aiming without a new one.
TEST_F(Jump, AFingerStillHeldWhenTheJumpEndsKeepsAiming) {
  script.Down(frame(), {100, 100});
  Frames(1);
  player->JumpCar();
  Frames(70);
  ASSERT_FALSE(player->jumping);
  EXPECT_TRUE(input->isAim);
  EXPECT_TRUE(player->weapon()->canAttack);
}

}  // namespace
}  // namespace stickfall::test
