#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

class Bodies : public ::testing::Test, public PhysicsFixture {
 public:
  Rigidbody* Ball(const std::string& name, glm::vec3 position, bool kinematic = false) {
    SphereCollider* sphere = Sphere(name, position, 0.25f);
    auto* body = With<Rigidbody>(&sphere->gameObject());
    body->isKinematic = kinematic;
    return body;
  }
};

TEST_F(Bodies, TriggerEnterIsHeardOnBothSidesOncePerContact) {
  SphereCollider* zone = Sphere("zone", {0, 0, 0}, 1.0f);
  zone->isTrigger = true;
  zone->gameObject().tag = "BeachHighPoint";
  With<TriggerRecorder>(&zone->gameObject())->label = "zone";
  SceneObject* runner = Object("runner", {5, 0, 0});
  auto* capsule = With<CapsuleCollider>(runner);
  capsule->radius = 0.2f;
  capsule->height = 1.0f;
  With<TriggerRecorder>(runner)->label = "runner";
  Object("bystander", {0, 3, 0});  // no collider: hears nothing
  Frames(2);
  EXPECT_TRUE(Journal().empty());

  runner->transform().SetPosition({1.1f, 0, 0});  // overlapping by 0.1
  Frames(3);
  EXPECT_EQ(Journal(), (Strings{"zone.enter:runner", "runner.enter:zone"}));
  runner->transform().SetPosition({0.5f, 0, 0});  // still inside
  Frames(2);
  runner->transform().SetPosition({1.3f, 0, 0});  // out by 0.1
  Frames(1);
  EXPECT_EQ(Journal().size(), 2u);
  runner->transform().SetPosition({0, 0, 0});
  Frames(1);
  capsule->SetEnabled(false);  // a disabled collider ends the contact
  Frames(1);
  capsule->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Journal(), (Strings{"zone.enter:runner", "runner.enter:zone", "zone.enter:runner",
                                "runner.enter:zone", "zone.enter:runner", "runner.enter:zone"}));
}

TEST_F(Bodies, ACapsuleMeetsTriggerCapsulesAndBoxesWhereTheyTouch) {
  // A runner's capsule (radius 0.2, along y, its segment from y -0.3 to 0.3) beside trigger
  // capsules (radius 0.1, segment half 0.3) and trigger boxes (1 wide; a box's corners are
  // rounded by its 0.04 margin) at gaps just either side of the touch, and well clear of it.
  struct Case {
    bool box;
    glm::vec3 at;    // the trigger's centre, from the runner's
    glm::vec3 turn;  // the trigger's rotation, degrees (a capsule lies along its local y)
    bool touches;
  };
  const Case cases[] = {
      {false, {0.297f, 0, 0}, {0, 0, 0}, true},  // side by side, 3 mm into each other
      {false, {0.303f, 0, 0}, {0, 0, 0}, false},
      {false, {0.25f, 0, 0}, {0, 0, 0}, true},
      {false, {0.35f, 0, 0}, {0, 0, 0}, false},
      {false, {0, 0.895f, 0}, {0, 0, 0}, true},  // end to end
      {false, {0, 0.905f, 0}, {0, 0, 0}, false},
      {false, {0, 0, 0.28f}, {0, 0, 90}, true},  // crossed
      {false, {0, 0, 0.32f}, {0, 0, 90}, false},
      {false, {0.5f, 0.55f, 0}, {90, 0, 0}, false},  // skew, past the runner's end
      {false, {0.25f, 0.35f, 0}, {90, 0, 0}, true},
      {true, {0.69f, 0, 0}, {0, 0, 0}, true},  // against a face
      {true, {0.71f, 0, 0}, {0, 0, 0}, false},
      {true, {0.75f, 0, 0}, {0, 0, 0}, false},
      {true, {0.5f, 0, 0}, {0, 0, 0}, true},
      {true, {0, 0, 0}, {0, 0, 0}, true},  // wholly inside
      {true, {0.65f, 0.95f, 0}, {0, 0, 0}, false},  // by a corner: within reach of both faces
      {true, {0.6f, 0.9f, 0}, {0, 0, 0}, true},
      {true, {0.95f, 0, 0}, {0, 0, 45}, false},  // a turned box, its edge towards the runner
      {true, {0.85f, 0, 0}, {0, 0, 45}, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const glm::vec3 origin(0, 0, 10.0f * static_cast<float>(i));
    SceneObject* runner = Object("runner", origin);
    auto* capsule = With<CapsuleCollider>(runner);
    capsule->radius = 0.2f;
    capsule->height = 1.0f;
    With<TriggerRecorder>(runner)->label = "case " + std::to_string(i);
    SceneObject* zone = Object("zone", origin + cases[i].at);
    zone->transform().SetRotation(glm::quat(glm::radians(cases[i].turn)));
    if (cases[i].box) {
      With<BoxCollider>(zone)->isTrigger = true;
    } else {
      auto* holder = With<CapsuleCollider>(zone);
      holder->radius = 0.1f;
      holder->height = 0.8f;
      holder->isTrigger = true;
    }
  }
  Frames(2);
  Strings expected;
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].touches) expected.push_back("case " + std::to_string(i) + ".enter:zone");
  }
  Strings heard = Journal();
  std::sort(heard.begin(), heard.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(heard, expected);
}

TEST_F(Bodies, TwoSolidCollidersMakeNoTriggerContact) {
  With<TriggerRecorder>(&Sphere("a", {0, 0, 0})->gameObject())->label = "a";
  Sphere("b", {0.5f, 0, 0});
  Frames(2);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformUntilSwitchedToDynamic) {
  Rigidbody* body = Ball("bone", {0, 5, 0}, true);
  Frames(30);
  EXPECT_EQ(body->transform().position(), glm::vec3(0, 5, 0));
  body->transform().SetPosition({2, 5, 0});
  Frames(5);
  EXPECT_EQ(body->transform().position(), glm::vec3(2, 5, 0));
  EXPECT_EQ(RayName({2, 10, 0}, {0, -1, 0}), "bone");

  body->isKinematic = false;
  Frames(30);  // half a second of free fall: about 1.2 units
  const glm::vec3 fallen = body->transform().position();
  EXPECT_NEAR(fallen.x, 2, 1e-4f);
  EXPECT_NEAR(fallen.y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(body->velocity().y, -4.0f);
  // Queries see where the simulation put it.
  EXPECT_EQ(RayName({2, 10, 0}, {0, -1, 0}), "bone");
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({2, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, fallen.y + 0.25f, 1e-3f);
}

TEST_F(Bodies, DynamicBodyRestsOnAStaticBox) {
  auto* ground = With<BoxCollider>(Object("ground", {0, -0.5f, 0}));
  ground->size = {20, 1, 20};
  Rigidbody* body = Ball("ball", {0, 2, 0});
  body->useGravity = true;
  Frames(240);
  EXPECT_NEAR(body->transform().position().y, 0.25f, 0.05f);
  EXPECT_TRUE(body->IsSleeping());
}

TEST_F(Bodies, LayersThatIgnoreEachOtherNeverMeetInTheSimulation) {
  // Each ball falls onto its own box; the layer table says whether it lands. The boxes are far
  // apart so only the pair under test can meet.
  const int ragdoll = Layers::NameToLayer("Ragdoll");
  ASSERT_GE(ragdoll, 0);
  struct Case {
    int ball, box;
    bool lands;
  };
  const Case cases[] = {
      {ragdoll, ragdoll, false}, {ragdoll, 0, true}, {0, ragdoll, true}, {0, 0, true}};
  std::vector<Rigidbody*> balls;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const float x = static_cast<float>(i) * 10;
    auto* box = With<BoxCollider>(Object("box", {x, -0.5f, 0}, cases[i].box));
    box->size = {4, 1, 4};
    Rigidbody* ball = Ball("ball", {x, 2, 0});
    ball->gameObject().layer = cases[i].ball;
    balls.push_back(ball);
  }
  Frames(120);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const float y = balls[i]->transform().position().y;
    if (cases[i].lands) {
      EXPECT_NEAR(y, 0.25f, 0.05f) << "case " << i;
    } else {
      EXPECT_LT(y, -2.0f) << "case " << i;
    }
  }
}

TEST_F(Bodies, ABodyMeetsWhatItReachesAfterLeavingItsFirstContact) {
  // Rests on a box, which is then switched off: the ball falls to a second box far below.
  auto* upper = With<BoxCollider>(Object("upper", {0, -0.5f, 0}));
  upper->size = {4, 1, 4};
  auto* lower = With<BoxCollider>(Object("lower", {0, -20.5f, 0}));
  lower->size = {4, 1, 4};
  Rigidbody* body = Ball("ball", {0, 1, 0});
  Frames(90);
  EXPECT_NEAR(body->transform().position().y, 0.25f, 0.05f);
  upper->SetEnabled(false);
  body->WakeUp();
  Frames(240);
  EXPECT_NEAR(body->transform().position().y, -19.75f, 0.05f);
}

TEST_F(Bodies, ExplosionPushesOnlyBodiesWithinItsRadius) {
  engine.time.SetFixedDeltaTime(1.0 / 60.0);
  world.gravity = {0, 0, 0};
  const struct {
    glm::vec3 position;
    bool pushed;
  } cases[] = {{{3, 0, 0}, true}, {{0, 0, -4.9f}, true}, {{5.1f, 0, 0}, false}, {{0, 7, 0}, false}};
  std::vector<Rigidbody*> balls;
  for (const auto& c : cases) balls.push_back(Ball("ball", c.position));
  Frames(1);
  for (Rigidbody* ball : balls) ball->AddExplosionForce(150, {0, 0, 0}, 5, 0, ForceMode::Impulse);
  Frames(1);
  for (size_t i = 0; i < balls.size(); ++i) {
    const glm::vec3 v = balls[i]->velocity();
    if (!cases[i].pushed) {
      EXPECT_EQ(v, glm::vec3(0)) << i;
      continue;
    }
    const glm::vec3 away = glm::normalize(cases[i].position);
    EXPECT_NEAR(glm::dot(glm::normalize(v), away), 1, 1e-4f) << i;          // straight away
    const float expected = 150 * (1 - glm::length(cases[i].position) / 5);  // mass 1
    EXPECT_NEAR(glm::length(v), expected, 0.01f * expected) << i;
  }
  // A negative upward modifier puts the source above the centre: the push also presses down.
  Rigidbody* low = Ball("low", {3, 0, 5});
  Frames(1);
  low->AddExplosionForce(150, {0, 0, 5}, 5, -1, ForceMode::Impulse);
  Frames(1);
  EXPECT_GT(low->velocity().x, 0);
  EXPECT_LT(low->velocity().y, 0);
}

TEST_F(Bodies, ContinuousForceActsForOneStepOnly) {
  world.gravity = {0, 0, 0};
  Rigidbody* body = Ball("ball", {0, 0, 0});
  body->mass = 2;
  Frames(1);
  body->AddForce({0, 120, 0});  // 60 units/s² for 1/60 s
  Frames(1);
  EXPECT_NEAR(body->velocity().y, 1.0f, 1e-3f);
  Frames(3);
  EXPECT_NEAR(body->velocity().y, 1.0f, 1e-3f);
}

TEST_F(Bodies, ConeTwistJointKeepsABoneHangingFromItsParent) {
  // A kinematic shoulder and a dynamic arm joined at the shoulder: the arm swings but stays.
  Rigidbody* shoulder = Ball("shoulder", {0, 5, 0}, true);
  SceneObject* arm = Object("arm", {0, 4, 0});
  auto* capsule = With<CapsuleCollider>(arm);
  capsule->radius = 0.1f;
  capsule->height = 1.0f;
  auto* armBody = With<Rigidbody>(arm);
  auto* joint = With<ConeTwistJoint>(arm);
  joint->connectedBody = shoulder;
  joint->anchor = {0, 1, 0};
  joint->axis = {0, 1, 0};
  joint->swingAxis = {1, 0, 0};
  armBody->AddForce({30, 0, 0}, ForceMode::Impulse);
  Frames(120);
  const glm::vec3 hinge = arm->transform().TransformPoint({0, 1, 0});
  EXPECT_NEAR(glm::length(hinge - glm::vec3(0, 5, 0)), 0, 0.05f);
  EXPECT_LT(arm->transform().position().y, 4.6f);  // it hangs, it did not fly off
}

}  // namespace
}  // namespace sf::test

namespace sf::test {
namespace {

TEST_F(Bodies, ABodysLayerEditMovesItBetweenMasks) {
  Rigidbody* body = Ball("bone", {0, 0, 0}, true);
  Frames(1);
  EXPECT_EQ(Overlap({0, 0, 0}, 0.1f, LayerMask::Of(0)), (std::vector<std::string>{"bone"}));
  body->gameObject().layer = 5;
  Frames(1);
  EXPECT_TRUE(Overlap({0, 0, 0}, 0.1f, LayerMask::Of(0)).empty());
  EXPECT_EQ(Overlap({0, 0, 0}, 0.1f, LayerMask::Of(5)), (std::vector<std::string>{"bone"}));
}

}  // namespace
}  // namespace sf::test

namespace sf::test {
namespace {

// Poses written back land where the simulation put them whatever the bodies hang from: a body
// under a turned, unevenly scaled object (whose children are sheared), and a body moved mid-fall
// under another, unevenly scaled body and then deeper (written after its new parents from then
// on).
TEST_F(Bodies, WrittenBackPosesDoNotDependOnTheHierarchy) {
  world.gravity = {0, -9.81f, 0};
  Rigidbody* alone = Ball("alone", {0, 5, 0});
  alone->AddForce({1, 2, 0.5f}, ForceMode::VelocityChange);
  SceneObject* holder = Object("holder", {3, 1, 0});
  holder->transform().SetLocalEulerAngles({0, 30, 0});
  holder->transform().SetLocalScale({2, 1, 1});
  SceneObject* turned = Object("turned", {0, 0, 0}, 0, &holder->transform());
  turned->transform().SetLocalEulerAngles({0, 0, 45});
  turned->transform().SetLocalScale({1, 0.5f, 1});  // under the scaled holder: sheared
  turned->transform().SetPosition({10, 1, 0});
  Rigidbody* nested = Ball("nested", {0, 0, 0});
  nested->transform().SetParent(&turned->transform(), false);
  nested->transform().SetPositionAndRotation({10, 5, 0}, glm::quat(1, 0, 0, 0));
  nested->transform().SetLocalScale(glm::vec3(1) / turned->transform().lossyScale());
  nested->AddForce({1, 2, 0.5f}, ForceMode::VelocityChange);
  Rigidbody* parentBody = Ball("parent body", {20, 5, 0});
  parentBody->transform().SetLocalScale({1, 2, 3});  // uneven, but its children are not sheared
  parentBody->AddForce({1, 2, 0.5f}, ForceMode::VelocityChange);
  Rigidbody* child = Ball("child", {25, 6, 1});
  child->AddForce({1, 2, 0.5f}, ForceMode::VelocityChange);
  // The two balls must not meet: far apart on the same course.
  auto expectSameCourse = [&](const char* when) {
    const glm::vec3 reference = alone->transform().position();
    EXPECT_LT(glm::length(nested->transform().position() - reference - glm::vec3(10, 0, 0)), 1e-3f)
        << when;
    EXPECT_LT(glm::length(parentBody->transform().position() - reference - glm::vec3(20, 0, 0)),
              1e-3f)
        << when;
    EXPECT_LT(glm::length(child->transform().position() - reference - glm::vec3(25, 1, 1)), 1e-3f)
        << when;
  };
  Frames(20);
  expectSameCourse("before the move");
  child->transform().SetParent(&parentBody->transform(), true);
  Frames(20);
  expectSameCourse("under another body");
  child->transform().SetParent(&nested->transform(), true);  // deeper still
  Frames(20);
  expectSameCourse("deeper");
}

// A chain of three jointed bodies asleep on the ground; a push wakes only the first, and the island
// wakes the others as the step begins: the joint between the two that were still asleep holds too.
TEST_F(Bodies, JointsOfASleepingChainHoldWhenOneEndIsPushed) {
  auto* ground = With<BoxCollider>(Object("ground", {0, -0.5f, 0}));
  ground->size = {40, 1, 40};
  std::vector<Rigidbody*> bones;
  for (int i = 0; i < 3; ++i) {
    SceneObject* object = Object("bone", {static_cast<float>(i), 0.1f, 0});
    auto* capsule = With<CapsuleCollider>(object);
    capsule->radius = 0.1f;
    capsule->height = 1.0f;
    capsule->direction = 0;
    bones.push_back(With<Rigidbody>(object));
    if (i == 0) continue;
    auto* joint = With<ConeTwistJoint>(object);
    joint->connectedBody = bones[static_cast<size_t>(i) - 1];
    joint->anchor = {-0.5f, 0, 0};
    joint->axis = {1, 0, 0};
    joint->swingAxis = {0, 1, 0};
  }
  Frames(120);
  for (Rigidbody* bone : bones) ASSERT_TRUE(bone->IsSleeping());
  bones[0]->AddForce({0, 8, -6}, ForceMode::VelocityChange);
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    for (size_t i = 1; i < bones.size(); ++i) {
      const glm::vec3 onOwn = bones[i]->transform().TransformPoint({-0.5f, 0, 0});
      const glm::vec3 onOther = bones[i - 1]->transform().TransformPoint({0.5f, 0, 0});
      ASSERT_LT(glm::length(onOwn - onOther), 0.015f) << "joint " << i << ", frame " << frame;
    }
  }
  EXPECT_FALSE(bones[2]->IsSleeping());
}

}  // namespace
}  // namespace sf::test
