// What the inspector draws of physics: collider outlines where the world places them, by layer,
// triggers marked, and the ray casts the world answered while a log was set on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/physics/PhysicsDebugLines.h"
#include "engine/physics/PhysicsRayLog.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sf::test {
namespace {

using Kind = PhysicsDebugLines::Kind;

class InspectorDebugLines : public ::testing::Test, public PhysicsFixture {};

TEST_F(InspectorDebugLines, OutlinesTheEnabledCollidersOfTheChosenLayersWhereTheyStand) {
  SceneObject* crate = Object("Crate", {10, 0, 0}, 3);
  crate->transform().SetLocalScale({2, 1, 1});
  With<BoxCollider>(crate)->size = {1, 2, 3};
  Sphere("Sensor", {0, 5, 0}, 1.0f, 4)->isTrigger = true;
  Sphere("Hidden", {0, -5, 0}, 1.0f, 4)->SetEnabled(false);
  Sphere("Other layer", {0, 0, 9}, 1.0f, 5);
  Frames(1);

  PhysicsDebugLines lines(1000);
  lines.AddColliders(engine, (1u << 3) | (1u << 4));
  std::set<int> layers;
  int box = 0;
  int trigger = 0;
  for (const PhysicsDebugLines::Line& line : lines.lines()) {
    layers.insert(line.layer);
    if (line.layer == 3) {
      ++box;
      // Every edge of the scaled box lies on its world faces: x 9..11, y -1..1, z -1.5..1.5.
      for (const glm::vec3& p : {line.from, line.to}) {
        EXPECT_NEAR(std::abs(p.x - 10), 1, 1e-4);
        EXPECT_NEAR(std::abs(p.y), 1, 1e-4);
        EXPECT_NEAR(std::abs(p.z), 1.5, 1e-4);
      }
    } else {
      EXPECT_EQ(line.kind, Kind::Trigger);
      EXPECT_NEAR(glm::distance(line.from, glm::vec3(0, 5, 0)), 1, 1e-4);
      ++trigger;
    }
  }
  EXPECT_EQ(box, 12);
  EXPECT_GT(trigger, 0);
  EXPECT_EQ(layers, (std::set<int>{3, 4}));  // not the other layer, not the disabled sphere

  // A list that is full leaves the rest out and says how much.
  PhysicsDebugLines small(5);
  small.AddColliders(engine, 1u << 3);
  EXPECT_EQ(small.lines().size(), 5u);
  EXPECT_EQ(small.dropped(), 7u);
}

TEST_F(InspectorDebugLines, KeepsTheLastRayCastsWhileALogIsSet) {
  Sphere("Target", {0, 0, 5}, 1.0f);
  Frames(1);
  EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "Target");  // no log yet: nothing kept
  PhysicsRayLog log;
  world.rayLog = &log;
  EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "Target");
  EXPECT_EQ(RayName({0, 0, 0}, {0, 1, 0}, 3.0f), "-");
  world.rayLog = nullptr;
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].hit);
  EXPECT_NEAR(glm::distance(log[0].to, glm::vec3(0, 0, 4)), 0, 1e-4);
  EXPECT_FALSE(log[1].hit);
  EXPECT_NEAR(glm::distance(log[1].to, glm::vec3(0, 3, 0)), 0, 1e-4);

  PhysicsDebugLines lines(100);
  lines.AddRays(log);
  ASSERT_EQ(lines.lines().size(), 2u);
  EXPECT_EQ(lines.lines()[0].kind, Kind::RayHit);
  EXPECT_EQ(lines.lines()[1].kind, Kind::RayMiss);

  // The ring keeps the newest casts once it is full.
  for (size_t i = 0; i < PhysicsRayLog::kCapacity + 3; ++i) {
    log.Add({static_cast<float>(i), 0, 0}, {0, 1, 0}, 1, false);
  }
  EXPECT_EQ(log.size(), PhysicsRayLog::kCapacity);
  EXPECT_EQ(log[0].from.x, 3.0f);  // the two real casts and the first three are gone
  EXPECT_EQ(log[log.size() - 1].from.x, static_cast<float>(PhysicsRayLog::kCapacity + 2));
}

}  // namespace
}  // namespace sf::test
