/*
 * Checks the arithmetic of the transform hierarchy and the rotation rules in Math. The Transforms
 * tests share a parent and a child that begin unrelated, so each test links them itself and picks
 * whether local or world placement survives. The MathRules tests call plain functions and need no
 * engine.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

// Allows 1e-4 per component. A failure is reported at the line in this helper, so the printed
// vectors help to tell which call it came from.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

class Transforms : public ::testing::Test, public EngineFixture {
 protected:
  SceneObject* parent = engine.CreateObject("parent");
  SceneObject* child = engine.CreateObject("child");
};

TEST_F(Transforms, WorldPlacementFollowsParents) {
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale(glm::vec3(2));
  child->transform().SetParent(&parent->transform(), false);
  child->transform().SetLocalPosition({0, 0, 1});
  // +90 about y turns +z into +x; the parent's scale doubles the offset.
  ExpectNear(child->transform().position(), {12, 0, 0});
  // The turn also takes +x to -z. Directions keep length 1, as the parent's scale of 2 does not
  // enter them.
  ExpectNear(child->transform().forward(), {1, 0, 0});
  ExpectNear(child->transform().right(), {0, 0, -1});
  ExpectNear(child->transform().lossyScale(), glm::vec3(2));

  parent->transform().SetPosition({0, 5, 0});  // moving the parent moves the child
  // The child's offset from the parent is still (2, 0, 0), so (0, 5, 0) + (2, 0, 0) = (2, 5, 0).
  ExpectNear(child->transform().position(), {2, 5, 0});
}

TEST_F(Transforms, ReparentingKeepsWorldOrLocalPlacement) {
  parent->transform().SetPosition({5, 0, 0});
  child->transform().SetPosition({1, 2, 3});
  // With true the world position stays and the local one is worked out anew: (1, 2, 3) - (5, 0, 0)
  // = (-4, 2, 3).
  child->transform().SetParent(&parent->transform(), true);
  ExpectNear(child->transform().position(), {1, 2, 3});
  ExpectNear(child->transform().localPosition(), {-4, 2, 3});

  SceneObject* other = engine.CreateObject("other");
  other->transform().SetPosition({0, 10, 0});
  // With false the local position stays and the world one follows the new parent: (-4, 2, 3) + (0,
  // 10, 0) = (-4, 12, 3).
  child->transform().SetParent(&other->transform(), false);
  ExpectNear(child->transform().localPosition(), {-4, 2, 3});
  ExpectNear(child->transform().position(), {-4, 12, 3});
  EXPECT_EQ(other->transform().Find("child"), &child->transform());
  EXPECT_EQ(child->HierarchyPath(), "other/child");
}

TEST_F(Transforms, VersionChangesWhenAParentMoves) {
  child->transform().SetParent(&parent->transform(), false);
  const uint32_t before = child->transform().version();
  (void)child->transform().position();
  // The child's own local values are untouched, so its new version has to come from the parent.
  // How far the number moves is left open.
  parent->transform().SetLocalPosition({1, 0, 0});
  EXPECT_NE(child->transform().version(), before);
}

TEST(MathRules, EulerAnglesRoundTripInZxyOrder) {
  // Angles come back in the range from 0 up to 360, hence 350 and not -10. The samples keep x away
  // from 90 degrees, where y and z turn about the same axis and cannot be told apart.
  for (const glm::vec3 degrees : {glm::vec3(10, 20, 30), glm::vec3(80, 300, 5),
                                  glm::vec3(0, 180, 0), glm::vec3(350, 45, 270)}) {
    ExpectNear(Math::EulerAngles(Math::Euler(degrees)), degrees);
  }
  // z first, then x, then y: a roll of 90 then a yaw of 90 sends +x to -z... via +y.
  ExpectNear(Math::Euler({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
  // A positive x angle tips forward downwards.
  ExpectNear(Math::Euler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

TEST(MathRules, LookRotationAndNormalizeRule) {
  ExpectNear(Math::LookRotation({1, 0, 0}) * Math::kForward, {1, 0, 0});
  ExpectNear(Math::LookRotation({0, 1, 0}) * Math::kForward, {0, 1, 0});  // along up stays defined
  // The cut-off lies between these two lengths: 1e-5 still counts as zero and gives the zero
  // vector, 2e-5 is scaled up to length 1.
  ExpectNear(Math::Normalized({0, 0.00001f, 0}), {0, 0, 0});
  ExpectNear(Math::Normalized({0, 0.00002f, 0}), {0, 1, 0});
  // The factor is clamped to 1, so the result is 10 and not 15.
  EXPECT_FLOAT_EQ(Math::Lerp(0, 10, 1.5f), 10.0f);
}

}  // namespace
}  // namespace sf::test
