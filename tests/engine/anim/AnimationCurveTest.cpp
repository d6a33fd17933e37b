#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/AnimationCurve.h"

namespace sf {
namespace {

TEST(AnimationCurve, ExactAtKeysHeldOutsideAndEmptyIsZero) {
  AnimationCurve price;
  price.AddKey(1, 50);
  price.AddKey(2, 75);
  price.AddKey(3, 100);
  EXPECT_EQ(price.Evaluate(1), 50);
  EXPECT_EQ(price.Evaluate(2), 75);
  EXPECT_EQ(price.Evaluate(3), 100);
  EXPECT_EQ(price.Evaluate(-10), 50);
  EXPECT_EQ(price.Evaluate(99), 100);
  EXPECT_EQ(price.lastKeyTime(), 3);

  AnimationCurve none;
  EXPECT_EQ(none.Evaluate(0.5f), 0);
  EXPECT_EQ(none.lastKeyTime(), 0);
  AnimationCurve single({{2, 7, 0, 0}});
  EXPECT_EQ(single.Evaluate(-1), 7);
  EXPECT_EQ(single.Evaluate(5), 7);
}

TEST(AnimationCurve, HermiteBetweenKeys) {
  struct Case {
    Keyframe a, b;
    float time, expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      // Flat tangents: a smooth step, half way at the middle, 0.15625 at a quarter.
      {{0, 0, 0, 0}, {1, 1, 0, 0}, 0.5f, 0.5f},
      {{0, 0, 0, 0}, {1, 1, 0, 0}, 0.25f, 0.15625f},
      // Tangents equal to the chord's slope give the straight line, also over a span of 2.
      {{0, 0, 0, 2}, {2, 4, 2, 0}, 0.5f, 1.0f},
      {{1, 10, 0, -3}, {3, 4, -3, 0}, 2.5f, 5.5f},
      // Tangents are per unit of time, so a wider span bends further: h10(0.5) * 2 * 1.
      {{0, 0, 0, 1}, {2, 0, 0, 0}, 1.0f, 0.25f},
      // An infinite tangent holds the left value up to the next key.
      {{0, 3, 0, inf}, {1, 9, 0, 0}, 0.99f, 3.0f},
  };
  for (const Case& c : cases) {
    AnimationCurve curve({c.a, c.b});
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
  }
}

TEST(AnimationCurve, PopCurvePeaksAtItsMiddleKey) {
  AnimationCurve pop;
  pop.AddKey(0, 0);
  pop.AddKey(0.5f, 1.1f);
  pop.AddKey(1, 1);
  float highest = 0;
  float highestAt = 0;
  for (int i = 0; i <= 100; ++i) {
    const float t = i / 100.0f;
    if (pop.Evaluate(t) > highest) {
      highest = pop.Evaluate(t);
      highestAt = t;
    }
  }
  EXPECT_FLOAT_EQ(highest, 1.1f);
  EXPECT_FLOAT_EQ(highestAt, 0.5f);
  EXPECT_GT(pop.Evaluate(0.75f), 1.0f);  // settles from above, never dips under 1
}

TEST(AnimationCurve, KeysAreSortedAndRepeatedTimesReplaced) {
  AnimationCurve curve({{2, 20, 0, 0}, {0, 0, 0, 0}, {2, 25, 0, 0}, {1, 10, 0, 0}});
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[0].time, 0);
  EXPECT_EQ(curve.keys()[2].value, 25);  // the later of the two keys at time 2

  EXPECT_EQ(curve.AddKey(1, 11), 1);  // replaces in place
  EXPECT_EQ(curve.AddKey(0.5f, 5), 1);
  EXPECT_EQ(curve.length(), 4);
  curve.RemoveKey(0);
  EXPECT_EQ(curve.Evaluate(0), 5);
}

}  // namespace
}  // namespace sf
