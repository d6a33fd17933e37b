/*
 * Checks which boxes a camera's frustum keeps. The fixture puts the camera at (0, 2, -10), looking
 * along +z through a portrait screen, so the plane z = 0 lies ten units ahead of it. View() builds
 * the frustum anew from the camera's matrices on each call, so a test that moves the camera must
 * call it again.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/services/Screen.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

class FrustumFixture : public EngineFixture, public ::testing::Test {
 protected:
  FrustumFixture() {
    engine.AddSystem(screen);
    screen.SetSize(405, 720);
    SceneObject* object = engine.CreateObject("Camera");
    object->transform().SetPosition({0, 2, -10});
    camera = object->AddComponent<Camera>();
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 100.0f;
  }
  // The screen is a member and is destroyed before the engine in the base class, so it has to
  // leave the engine here, or the engine would be left with a dead system.
  ~FrustumFixture() override { engine.RemoveSystem(screen); }

  Frustum View() const {
    // The product applies right to left: world to camera first, then projection.
    return Frustum::FromViewProjection(camera->projectionMatrix() * camera->worldToCameraMatrix());
  }

  Screen screen;
  Camera* camera = nullptr;
};

TEST_F(FrustumFixture, BoxesInsideOrAcrossAnEdgeAreKeptAndBoxesWhollyOutsideAreNot) {
  // Ten units ahead of the camera the view is 2 * 10 * tan(30 deg) = 11.55 high and 6.5 wide.
  const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
  // 5.77 * 405 / 720 = 3.25.
  const float halfWidth = halfHeight * 405.0f / 720.0f;
  struct Case {
    const char* what;
    glm::vec3 center;
    glm::vec3 extents;
    bool kept;
  };
  // A box across the right edge is centred at 3.65 and starts at 3.15, just inside 3.25. The one
  // past it starts at 3.75, while the view at its far side, 10.5 units deep, reaches only 3.41.
  // The near plane lies at z = -9.7 and the far plane at z = 90, so the box centred at 91 starts
  // half a unit beyond.
  const Case cases[] = {
      {"in the middle", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, true},
      {"across the right edge", {halfWidth + 0.4f, 2, 0}, {0.5f, 0.5f, 0.5f}, true},
      {"across the left edge", {-halfWidth - 0.4f, 2, 0}, {0.5f, 0.5f, 0.5f}, true},
      {"across the top edge", {0, 2 + halfHeight + 0.4f, 0}, {0.5f, 0.5f, 0.5f}, true},
      {"across the near plane", {0, 2, -9.8f}, {0.5f, 0.5f, 0.5f}, true},
      {"around the camera", {0, 2, -10}, {3, 3, 3}, true},
      // Wholly past it: the view widens with the depth, so the box's far side must clear it too.
      {"past the right edge", {halfWidth + 1, 2, 0}, {0.5f, 0.5f, 0.5f}, false},
      {"past the left edge", {-halfWidth - 1, 2, 0}, {0.5f, 0.5f, 0.5f}, false},
      {"below the bottom edge", {0, 2 - halfHeight - 1, 0}, {0.5f, 0.5f, 0.5f}, false},
      {"behind the camera", {0, 2, -12}, {0.5f, 0.5f, 0.5f}, false},
      {"beyond the far plane", {0, 2, 91}, {0.5f, 0.5f, 0.5f}, false},
  };
  const Frustum frustum = View();
  for (const Case& c : cases) {
    EXPECT_EQ(frustum.Intersects({c.center, c.extents}), c.kept) << c.what;
  }
}

TEST_F(FrustumFixture, FollowsTheCamerasTurn) {
  // Turned to look along +x, what was ahead is now to its left, out of view.
  const Bounds ahead{{0, 2, 0}, glm::vec3(0.5f)};
  const Bounds right{{0 + 10, 2, -10}, glm::vec3(0.5f)};
  EXPECT_TRUE(View().Intersects(ahead));
  EXPECT_FALSE(View().Intersects(right));
  // A quarter turn about +y carries +z onto +x, so the two boxes swap places in the results.
  camera->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  EXPECT_FALSE(View().Intersects(ahead));
  EXPECT_TRUE(View().Intersects(right));
}

}  // namespace
}  // namespace sf::test
