#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sf::test {
namespace {

class Joints : public ::testing::Test, public PhysicsFixture {
 public:
  Joints() {
    engine.time.SetFixedDeltaTime(0.02);  // the game's step
    world.gravity = {0, -9.81f, 0};
  }
  void Steps(int count) { Frames(count, 0.02); }
  // A capsule standing along y at `position`, `length` long.
  Rigidbody* Bone(const std::string& name, glm::vec3 position, float radius, float length,
                  float mass) {
    SceneObject* object = Object(name, position);
    auto* capsule = With<CapsuleCollider>(object);
    capsule->radius = radius;
    capsule->height = length;
    auto* body = With<Rigidbody>(object);
    body->mass = mass;
    return body;
  }
  // A thin limb hanging from `upper` by its top end, its axis down the limb, swingAxis +z.
  ConeTwistJoint* Limb(Rigidbody* upper, const std::string& name, float swing1, float swing2,
                       float twist, float centre) {
    const glm::vec3 top = upper->transform().position() - glm::vec3(0, 0.25f, 0);
    Rigidbody* lower = Bone(name, top - glm::vec3(0, 0.2f, 0), 0.03f, 0.4f, 1);
    auto* joint = With<ConeTwistJoint>(&lower->gameObject());
    joint->connectedBody = upper;
    joint->anchor = {0, 0.2f, 0};
    joint->axis = {0, -1, 0};
    joint->swingAxis = {0, 0, 1};
    joint->swing1Limit = swing1;
    joint->swing2Limit = swing2;
    joint->twistLimit = twist;
    joint->swing1Centre = centre;
    return joint;
  }
};

// What a designer reads in the numbers: a limb hanging from a fixed part, pulled sideways (gravity
// turned towards one side), comes to rest where its range ends in that direction. swing1Limit is
// the bend towards swingAxis (+z) and away from it, swing2Limit the bend across (x), and
// swing1Centre moves the first range towards swingAxis, so the limb bends one way only.
TEST_F(Joints, AHangingLimbBendsAsFarAsItsNumbersSay) {
  struct Case {
    const char* name;
    float swing1, swing2, centre;
    glm::vec3 pull;
    float bend;  // degrees from hanging straight down, towards `pull`
  };
  const Case cases[] = {
      {"towards swingAxis", 40, 5, 0, {0, 0, 1}, 40},
      {"away from swingAxis", 40, 5, 0, {0, 0, -1}, 40},
      {"across", 40, 5, 0, {1, 0, 0}, 5},
      {"one way: with the bend", 30, 5, 30, {0, 0, 1}, 60},
      {"one way: against it", 30, 5, 30, {0, 0, -1}, 0},
  };
  int x = 0;
  std::vector<std::pair<const Case*, ConeTwistJoint*>> limbs;
  for (const Case& c : cases) {
    SceneObject* fixed = Object(std::string(c.name) + " upper", glm::vec3(x, 5, 0));
    x += 3;
    auto* capsule = With<CapsuleCollider>(fixed);
    capsule->radius = 0.1f;
    capsule->height = 0.5f;
    auto* upper = With<Rigidbody>(fixed);
    upper->isKinematic = true;
    limbs.push_back({&c, Limb(upper, c.name, c.swing1, c.swing2, 10, c.centre)});
  }
  // One pull at a time: gravity turns every limb the same way.
  for (const auto& [c, joint] : limbs) {
    SCOPED_TRACE(c->name);
    world.gravity = c->pull * 9.81f;
    Steps(150);
    const glm::vec3 limb = joint->transform().TransformDirection({0, -1, 0});
    const float bend = glm::degrees(std::atan2(glm::dot(limb, c->pull), -limb.y));
    EXPECT_NEAR(bend, c->bend, 3.0f);
    EXPECT_LT(joint->Read().gap, 0.003f);
  }
}

// Two free bodies, a heavy one and a thin light one hanging under it (a thigh and a shin, an upper
// arm and a forearm), thrown apart so they tumble through the air. However hard the joint is hit,
// the light one never bends or twists past its ranges by more than a little. (Its anchor may open
// by a few centimetres while the pair spins at 20 rad/s: each 50th of a second turns it by a
// fifth of a radian, more than the rows, which work on velocities, can follow.)
TEST_F(Joints, FreeBodiesThrownAndTumblingStayInsideTheirLimits) {
  struct Case {
    const char* name;
    float swing1, swing2, twist, centre;
    glm::vec3 throwUpper, throwLower;  // velocity changes
  };
  const Case cases[] = {
      {"small round cone", 20, 20, 10, 0, {2, 5, 0}, {-6, 3, 6}},
      {"narrow across", 50, 10, 10, 0, {0, 4, -3}, {5, -2, 7}},
      {"bends one way", 60, 5, 5, 60, {-3, 6, 2}, {6, 0, -8}},
      {"hit hard", 20, 20, 10, 0, {0, 20, 0}, {25, -10, 15}},
  };
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* upper = Bone(std::string(c.name) + " upper", glm::vec3(x, 10, 0), 0.12f, 0.5f, 3);
    x += 10;
    ConeTwistJoint* joint = Limb(upper, c.name, c.swing1, c.swing2, c.twist, c.centre);
    Steps(1);
    ASSERT_TRUE(joint->made());
    upper->AddForce(c.throwUpper, ForceMode::VelocityChange);
    joint->GetComponent<Rigidbody>()->AddForce(c.throwLower, ForceMode::VelocityChange);
    float past = 0, reached = 0;
    for (int step = 0; step < 100; ++step) {
      Steps(1);
      const ConeTwistJoint::Reading now = joint->Read();
      past = std::max(past, joint->PastLimits(now));
      reached = std::max({reached, std::abs(now.swing1 - c.centre) / c.swing1,
                          std::abs(now.swing2) / c.swing2, std::abs(now.twist) / c.twist});
    }
    EXPECT_LT(past, 2.0f);
    EXPECT_GT(reached, 0.8f) << "it was thrown against a limit";
  }
}

// A thin bone's easiest turning axis is raised to 0.3 of its hardest while it is jointed, and
// stays so whatever the body goes through: made kinematic and dynamic again (a dead monster's
// bones), or jointed while kinematic and released later.
TEST_F(Joints, AJointedThinBoneKeepsItsTurningFloorThroughKinematicSpells) {
  struct Case {
    const char* name;
    bool kinematicWhenJointed;
  };
  int x = 0;
  for (const Case c : {Case{"toggled after", false}, Case{"jointed while kinematic", true}}) {
    SCOPED_TRACE(c.name);
    Rigidbody* upper = Bone(std::string(c.name) + " upper", glm::vec3(x, 10, 0), 0.03f, 0.5f, 1);
    x += 10;
    ConeTwistJoint* joint = Limb(upper, c.name, 30, 30, 10, 0);
    auto* lower = joint->GetComponent<Rigidbody>();
    upper->isKinematic = lower->isKinematic = c.kinematicWhenJointed;
    Steps(1);
    ASSERT_TRUE(joint->made());
    upper->isKinematic = lower->isKinematic = true;
    Steps(1);
    upper->isKinematic = lower->isKinematic = false;
    Steps(1);
    EXPECT_GT(world.BodyTurnShare(*upper), 0.29f);
    EXPECT_GT(world.BodyTurnShare(*lower), 0.29f);
  }
}

// A joint takes part in a step only while one of its bodies moves by the simulation, and is in
// the simulation only while both bodies are in the world: a corpse frozen where it lies (its
// bones kinematic, their colliders off) costs the step nothing. A joint whose body left the
// world comes back as it was made and pulls the body back under its anchor, wherever it was put
// meanwhile (its collider back on its centre, not off it by the move).
TEST_F(Joints, AJointTakesPartOnlyWhileItsBodiesAreInTheWorldAndOneMoves) {
  Rigidbody* upper = Bone("upper", glm::vec3(0, 10, 0), 0.05f, 0.5f, 3);
  upper->isKinematic = true;
  ConeTwistJoint* joint = Limb(upper, "lower", 30, 30, 10, 0);
  auto* lower = joint->GetComponent<Rigidbody>();
  auto* lowerCollider = lower->GetComponent<Collider>();
  auto* upperCollider = upper->GetComponent<Collider>();
  struct Stage {
    const char* name;
    std::function<void()> change;
    int steps;  // 0: until the limb sleeps
    int simulated, stepped;
    bool held = false;  // the limb hangs from its anchor, within its swing of the fixed part
  };
  const Stage stages[] = {
      {"hanging", [] {}, 1, 1, 1, true},
      {"the limb's collider off", [&] { lowerCollider->SetEnabled(false); }, 1, 0, 0},
      {"moved aside while away, and back",
       [&] {
         lower->transform().SetPosition(lower->transform().position() + glm::vec3(0.3f, 0, 0));
         lowerCollider->SetEnabled(true);
       },
       60, 1, 1, true},
      {"the limb kinematic too", [&] { lower->isKinematic = true; }, 1, 1, 0},
      {"the limb dynamic again, asleep at last", [&] { lower->isKinematic = false; }, 0, 1, 0},
      {"both colliders off",
       [&] {
         upperCollider->SetEnabled(false);
         lowerCollider->SetEnabled(false);
       },
       1, 0, 0},
      {"the joint off while away, colliders back",
       [&] {
         joint->SetEnabled(false);
         upperCollider->SetEnabled(true);
         lowerCollider->SetEnabled(true);
       },
       1, 0, 0},
      {"the joint on again",
       [&] {
         joint->SetEnabled(true);
         world.WakeBody(*lower);
       },
       1, 1, 1, true},
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.name);
    stage.change();
    if (stage.steps > 0) {
      Steps(stage.steps);
    } else {
      for (int step = 0; step < 600 && !world.BodySleeping(*lower); ++step) Steps(1);
      ASSERT_TRUE(world.BodySleeping(*lower));
      Steps(1);
    }
    EXPECT_EQ(world.jointCounts().simulated, stage.simulated);
    EXPECT_EQ(world.jointCounts().stepped, stage.stepped);
    if (stage.held) {
      EXPECT_LT(joint->Read().gap, 0.01f);
      EXPECT_LT(std::abs(lower->transform().position().x), 0.15f);
    }
  }
}

}  // namespace
}  // namespace sf::test
