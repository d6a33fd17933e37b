/*
 * Pins down the numeric rules of the vector, angle, range and curve helpers with tables of inputs
 * and expected results, then runs the object queries on real scene objects. The pure helpers need
 * no engine. The sphere queries take no world argument, so their fixture registers a physics world
 * with the engine for as long as each test runs. Forward is +z and up is +y throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/world/CurveManager.h"
#include "game/world/Utils.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {
namespace {

using glm::vec3;

// Compares each component separately with an absolute tolerance, so a failure shows which axis is
// off.
void ExpectNear(const vec3& actual, const vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The order of steps matters: the vector is normalised first and its y dropped afterwards. (3, 4,
// 0) has length 5 and becomes (0.6, 0.8, 0), then (0.6, 0, 0). Flattening first would give (1, 0,
// 0).
TEST(Utils, DirectionNormalisesWithTheSmallLengthRuleAndFlattensAfterwards) {
  struct Case {
    vec3 from, to;
    bool reverse, zeroY;
    vec3 expected;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}, false, false, {0, 0, 0}},
      {{0, 0, 0}, {0.00001f, 0, 0}, false, false, {0, 0, 0}},  // 0.00001 is still zero
      {{0, 0, 0}, {0.00002f, 0, 0}, false, false, {1, 0, 0}},
      {{0, 0, 0}, {3, 4, 0}, false, false, {0.6f, 0.8f, 0}},
      {{0, 0, 0}, {3, 4, 0}, false, true, {0.6f, 0, 0}},  // not normalised again: length 0.6
      {{0, 0, 0}, {0, 0, 5}, true, false, {0, 0, -1}},    // reverse points back at position1
      {{2, 0, 0}, {2, 7, 0}, false, true, {0, 0, 0}},     // straight up, flattened
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.x << "," << c.to.y << "," << c.to.z
                                    << " reverse " << c.reverse << " zeroY " << c.zeroY);
    ExpectNear(Utils::Direction(c.from, c.to, c.reverse, c.zeroY), c.expected);
  }
}

// Looking straight up or down is the risky case, because forward is then parallel to the usual up
// vector and their cross product vanishes. The almost vertical target covers the same trouble just
// beside the exact case.
TEST(Utils, LookAtFacesTheTargetAndStaysDefinedStraightUpOrDown) {
  struct Case {
    vec3 target;
    bool reverse, zeroY;
    vec3 forward;  // where the rotation's +z ends up
  };
  const Case cases[] = {
      {{0, 0, 5}, false, false, {0, 0, 1}},
      {{5, 0, 0}, false, false, {1, 0, 0}},
      {{5, 0, 0}, true, false, {-1, 0, 0}},
      {{3, 4, 0}, false, true, {1, 0, 0}},  // a shortened flat direction still turns fully
      {{0, 5, 0}, false, true, {0, 0, 1}},  // above, flattened to nothing: identity
      {{0, 0, 0}, false, false, {0, 0, 1}}, // on the spot: identity
      {{0, 5, 0}, false, false, {0, 1, 0}}, // straight up: no NaN
      {{0, -5, 0}, false, false, {0, -1, 0}},
      {{0.000001f, -5, 0}, false, false, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.target.x << "," << c.target.y << ","
                                    << c.target.z);
    const glm::quat rotation = Utils::LookAt({0, 0, 0}, c.target, c.reverse, c.zeroY);
    // Stops at the first NaN, since the checks below could not pass with one.
    ASSERT_FALSE(std::isnan(rotation.w) || std::isnan(rotation.x) || std::isnan(rotation.y) ||
                 std::isnan(rotation.z));
    EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
    // Turning +z by the result shows where it faces; roll about that axis goes unnoticed here.
    ExpectNear(rotation * vec3(0, 0, 1), c.forward);
  }
  // Exact comparison proves a true identity, which the forward check alone cannot, as any roll
  // about z also leaves +z in place. The quaternion constructor takes w first.
  EXPECT_EQ(Utils::LookAt({0, 0, 0}, {0, 5, 0}, false, true), glm::quat(1, 0, 0, 0));
}

TEST(Utils, DistanceIsSquaredAndTheSmallHelpersMixAndHalve) {
  // 3² + 4² = 25 with no square root, so a caller must compare the result with a squared range.
  EXPECT_FLOAT_EQ(Utils::Distance({0, 0, 0}, {3, 4, 0}), 25.0f);
  // A true flag takes that component from the second vector: x and z become 7 and 9, while y stays
  // 2.
  ExpectNear(Utils::ChangeVector({1, 2, 3}, {7, 8, 9}, true, false, true), {7, 2, 9});
  ExpectNear(Utils::ReturnMidPoint({1, 2, 3}, {3, 6, -3}), {2, 4, 0});
}

// The tiny pair is perpendicular, so plain arithmetic would say 90 degrees; the product of the
// lengths, 1e-18, falls below the limit and gives 0. The tolerance is wider than elsewhere because
// arccosine magnifies rounding near 0 and 180 degrees.
TEST(Utils, AngleIsUnsignedDegreesAndZeroForAZeroVector) {
  struct Case {
    vec3 a, b;
    float degrees;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, 0},     {{1, 0, 0}, {0, 0, 0}, 0},
      {{1, 0, 0}, {-1, 0, 0}, 180},  {{1, 0, 0}, {0, 0, 3}, 90},
      {{0, 0, 2}, {1, 0, 1}, 45},    {{1, 1, 0}, {1, 1, 0}, 0},
      {{1e-9f, 0, 0}, {0, 1e-9f, 0}, 0},  // d below 1e-15 counts as zero
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Utils::Angle(c.a, c.b), c.degrees, 1e-3f) << c.a.x << "," << c.b.x;
  }
}

// Points start at +z and step by 360 / count degrees towards +x, with x = sin * radius² and z =
// cos * radius. For radius 2 that is an ellipse reaching 4 along x and 2 along z; the two agree
// only at radius 1. A count of zero or less gives no points.
TEST(Utils, PositionsInRadiusCarryTheRadiusSquaredInX) {
  const std::vector<vec3> points = Utils::GetPositionsInRadius(4, 2);
  ASSERT_EQ(points.size(), 4u);
  ExpectNear(points[0], {0, 0, 2});
  ExpectNear(points[1], {4, 0, 0});
  ExpectNear(points[2], {0, 0, -2});
  ExpectNear(points[3], {-4, 0, 0});
  EXPECT_TRUE(Utils::GetPositionsInRadius(0, 2).empty());
  EXPECT_TRUE(Utils::GetPositionsInRadius(-3, 2).empty());
  ExpectNear(Utils::GetPositionsInRadius(3, 1)[1], {std::sin(120 * Utils::kDegToRad), 0, -0.5f});
}

// The result is (value - start) / (end - start), clamped, which also handles reversed bounds: (12
// - 20) / (10 - 20) = 0.8. Equal bounds would divide by zero, so they act as a step: 1 at or above
// the bound, 0 below it.
TEST(Utils, In01RangeClampsAndEqualBoundsStepAtTheBound) {
  struct Case {
    float start, end, value, expected;
  };
  const Case cases[] = {
      {10, 20, 25, 1},  {10, 20, 5, 0},  {10, 20, 15, 0.5f}, {20, 10, 12, 0.8f},
      {10, 10, 10, 1},  {10, 10, 11, 1}, {10, 10, 9, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Utils::ReturnIn01Range(c.start, c.end, c.value), c.expected)
        << c.start << " " << c.end << " " << c.value;
  }
}

// This is a quadratic Bézier curve with b as its control point, so it passes through a and c but
// not b. At t = 1.5 the weights of a, b and c are 0.25, -1.5 and 2.25, which gives (3, -3, 0); the
// clamped version stops at c.
TEST(CurveManager, CurveClampsItsParameterAndTheUnclampedOneExtrapolates) {
  const vec3 a{0, 0, 0}, b{1, 2, 0}, c{2, 0, 0};
  struct Case {
    float t;
    vec3 clamped, unclamped;
  };
  const Case cases[] = {
      {0, a, a},
      {0.5f, {1, 1, 0}, {1, 1, 0}},
      {1, c, c},
      {1.5f, c, {3, -3, 0}},   // beyond c, below the line
      {-0.5f, a, {-1, -3, 0}}, // before a
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.t);
    ExpectNear(CurveManager::Curve(a, b, c, k.t), k.clamped);
    ExpectNear(CurveManager::CurveUnclamped(a, b, c, k.t), k.unclamped);
  }
}

class UtilsQueries : public ::testing::Test, public sf::test::EngineFixture {
 protected:
  UtilsQueries() { engine.AddSystem(world); }
  // Unregisters the world before it is destroyed: the destructor body runs ahead of member
  // destruction, and the engine in the base class outlives both.
  ~UtilsQueries() override { engine.RemoveSystem(world); }
  sf::SceneObject* Ball(const char* name, vec3 position, int layer = 0) {
    sf::SceneObject* object = engine.CreateObject(name);
    object->layer = layer;
    object->transform().SetPosition(position);
    object->AddComponent<sf::SphereCollider>()->radius = 0.25f;
    return object;
  }
  sf::PhysicsWorld world;
};

// The far object leads both lists, so returning the first element would fail. Left and right are
// both 2 away, and swapping them shows that list order settles the tie.
TEST_F(UtilsQueries, ClosestObjectOfAListKeepsTheEarlierOnATie) {
  sf::SceneObject* left = engine.CreateObject("left");
  sf::SceneObject* right = engine.CreateObject("right");
  sf::SceneObject* far = engine.CreateObject("far");
  left->transform().SetPosition({-2, 0, 0});
  right->transform().SetPosition({2, 0, 0});
  far->transform().SetPosition({0, 0, 9});
  std::vector<sf::SceneObject*> list{far, right, left};
  EXPECT_EQ(Utils::GetClosestObject(vec3(0), list), right);
  list = {far, left, right};
  EXPECT_EQ(Utils::GetClosestObject(vec3(0), list), left);
  EXPECT_EQ(Utils::GetClosestObject(vec3(0), std::vector<sf::SceneObject*>{}), nullptr);
}

TEST_F(UtilsQueries, SphereQueriesReturnOwnersInOverlapOrderAndAnEmptyArrayForNothing) {
  sf::SceneObject* near = Ball("near", {1, 0, 0}, 3);
  Ball("farther", {0, 0, 2}, 3);
  // This ball is the nearest of the three, so a query that ignored the mask would return it
  // instead of "near".
  Ball("other layer", {0.5f, 0, 0}, 4);
  const sf::LayerMask mask = sf::LayerMask::Of(3);

  EXPECT_EQ(Utils::GetClosestObject(vec3(0), 5, mask), near);
  const std::vector<sf::SceneObject*> all = Utils::GetClosestObjects(vec3(0), 5, mask);
  EXPECT_EQ(all.size(), 2u);
  // The same overlap made directly on the world supplies the reference order, so the test does not
  // assume that results are sorted by distance.
  std::vector<sf::Collider*> raw;
  world.OverlapSphere(vec3(0), 5, raw, mask);
  ASSERT_EQ(raw.size(), all.size());
  for (size_t i = 0; i < raw.size(); ++i) EXPECT_EQ(all[i], &raw[i]->gameObject());

  EXPECT_TRUE(Utils::GetClosestObjects({50, 0, 0}, 1, mask).empty());
  EXPECT_EQ(Utils::GetClosestObject({50, 0, 0}, 1, mask), nullptr);
}

}  // namespace
}  // namespace stickfall::test
