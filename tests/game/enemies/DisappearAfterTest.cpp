#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/DisappearAfter.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {
namespace {

class Disappear : public ::testing::Test, public sf::test::EngineFixture {
 protected:
  Disappear() { engine.AddSystem(physics); }
  ~Disappear() override { engine.RemoveSystem(physics); }

  // An object with a body (no collider: shrinking a collided body is the physics layer's to
  // survive, not this component's), whose DisappearAfter is set before it is enabled.
  DisappearAfter* Make(float shrinkTime = 0.25f) {
    sf::SceneObject* object = engine.CreateObject("Piece");
    object->SetActive(false);
    object->transform().SetPosition({0, 10, 0});
    body = object->AddComponent<sf::Rigidbody>();
    auto* vanish = object->AddComponent<DisappearAfter>();
    vanish->shrinkTime = shrinkTime;
    return vanish;
  }

  // Frames until the object goes inactive (or `limit` seconds), noting the scale of each frame.
  double VanishTime(const DisappearAfter& vanish, double limit, std::vector<float>* scales = nullptr) {
    const double start = engine.time.time();
    while (vanish.gameObject().activeSelf() && engine.time.time() - start < limit) {
      engine.Step(kFrame);
      if (scales != nullptr) scales->push_back(vanish.transform().localScale().x);
    }
    return engine.time.time() - start;
  }

  sf::PhysicsWorld physics;
  sf::Rigidbody* body = nullptr;
};

TEST_F(Disappear, WithTheDefaultsShrinksForTheLastQuarterSecondThenGoes) {
  DisappearAfter* vanish = Make();
  vanish->gameObject().SetActive(true);
  EXPECT_TRUE(vanish->running());
  std::vector<float> scales;
  const double gone = VanishTime(*vanish, 5, &scales);
  EXPECT_NEAR(gone, 2.25, 2 * kFrame);
  // Full size for two seconds, then shrinking, never written as zero.
  const size_t shrinkFrom = static_cast<size_t>(2.0 / kFrame);
  EXPECT_EQ(scales[shrinkFrom - 2], 1.0f);
  EXPECT_LT(scales[shrinkFrom + 8], 0.9f);
  EXPECT_GT(scales[scales.size() - 2], 0.0f);
  EXPECT_FALSE(vanish->running());
  EXPECT_FALSE(body->isKinematic) << "let go again at the end";

  // Enabled again: a new countdown, from the last (near-zero) scale.
  const float left = vanish->transform().localScale().x;
  vanish->gameObject().SetActive(true);
  EXPECT_TRUE(vanish->running());
  EXPECT_FLOAT_EQ(vanish->transform().localScale().x, left);
  EXPECT_NEAR(VanishTime(*vanish, 5), 2.25, 2 * kFrame);
}

TEST_F(Disappear, ShrinkTimeZeroGoesRightAfterTheDelayWithoutShrinking) {
  DisappearAfter* vanish = Make(0);
  vanish->gameObject().SetActive(true);
  std::vector<float> scales;
  EXPECT_NEAR(VanishTime(*vanish, 5, &scales), 2.0, 2 * kFrame);
  for (float scale : scales) EXPECT_EQ(scale, 1.0f);
}

TEST_F(Disappear, RunDuringACountdownIsIgnored) {
  DisappearAfter* vanish = Make();
  vanish->runOnEnable = false;
  vanish->gameObject().SetActive(true);
  EXPECT_FALSE(vanish->running());
  vanish->Run(1);
  Frames(6);
  vanish->Run(0.1f);
  EXPECT_NEAR(VanishTime(*vanish, 5), 1.0 - 6 * kFrame, 2 * kFrame);
}

// Switched off mid-shrink, by the component or by its object: the countdown ends there, the body
// is as it was, and a later enable starts a countdown that does finish.
TEST_F(Disappear, SwitchedOffMidShrinkEndsTheCountdownCleanly) {
  for (const bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object made inactive" : "component disabled");
    DisappearAfter* vanish = Make();
    vanish->gameObject().SetActive(true);
    Frames(static_cast<int>(2.1 / kFrame));
    ASSERT_TRUE(body->isKinematic) << "shrinking holds the body";
    if (wholeObject) {
      vanish->gameObject().SetActive(false);
    } else {
      vanish->SetEnabled(false);
    }
    EXPECT_FALSE(vanish->running());
    EXPECT_FALSE(body->isKinematic);
    if (!wholeObject) {
      Frames(60);
      EXPECT_TRUE(vanish->gameObject().activeSelf()) << "the old countdown is over";
      vanish->SetEnabled(true);
    } else {
      vanish->gameObject().SetActive(true);
    }
    EXPECT_TRUE(vanish->running());
    EXPECT_NEAR(VanishTime(*vanish, 5), 2.25, 2 * kFrame);
    engine.DestroyImmediate(&vanish->gameObject());
  }
}

TEST_F(Disappear, AKinematicBodyCutShortStaysKinematic) {
  DisappearAfter* vanish = Make();
  body->isKinematic = true;
  vanish->gameObject().SetActive(true);
  Frames(static_cast<int>(2.1 / kFrame));
  vanish->SetEnabled(false);
  EXPECT_TRUE(body->isKinematic);
}

}  // namespace
}  // namespace stickfall::test
