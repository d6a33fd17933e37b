#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Screen.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

class CameraFixture : public EngineFixture, public ::testing::Test {
 protected:
  CameraFixture() { engine.AddSystem(screen); }
  ~CameraFixture() override { engine.RemoveSystem(screen); }

  Camera* MakeCamera(const char* name, bool main = true) {
    SceneObject* object = engine.CreateObject(name);
    if (main) object->tag = std::string(Camera::kMainCameraTag);
    return object->AddComponent<Camera>();
  }

  Screen screen;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraFixture, ScreenEdgesAreTheFieldOfViewInALeftHandedWorld) {
  Camera* camera = MakeCamera("Camera");
  // Straight along +z from the origin: the view's edges are exactly at the half angles.
  const float tanHalf = std::tan(glm::radians(30.0f));
  const float aspect = 1080.0f / 1920.0f;
  ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {540, 960, 5}, 1e-3f);
  ExpectNear(camera->WorldToScreenPoint({0, 5 * tanHalf, 5}), {540, 1920, 5}, 1e-2f);
  ExpectNear(camera->WorldToScreenPoint({5 * tanHalf * aspect, 0, 5}), {1080, 960, 5}, 1e-2f);
  ExpectNear(camera->WorldToScreenPoint({-5 * tanHalf * aspect, -5 * tanHalf, 5}), {0, 0, 5},
             1e-2f);
  // Turned 90 degrees about y, +z turns into +x (left-handed): a point on +x is straight ahead.
  camera->transform().SetEulerAngles({0, 90, 0});
  ExpectNear(camera->WorldToScreenPoint({7, 0, 0}), {540, 960, 7}, 1e-3f);
  EXPECT_LT(camera->WorldToScreenPoint({7, 0, 0}).z * camera->WorldToScreenPoint({-7, 0, 0}).z, 0)
      << "a point behind has negative depth";
}

TEST_F(CameraFixture, ScreenPointToRayAndBackMeetOnEveryScreen) {
  Camera* camera = MakeCamera("Camera");
  camera->transform().SetPosition({1, 2, -10});
  camera->transform().SetEulerAngles({15, -20, 5});
  camera->fieldOfView = 45;
  const glm::vec2 points[] = {{0, 0}, {10, 1700}, {333, 444}, {1000, 20}};
  for (const char* device : {"phone-1080x1920", "phone-1080x2340", "tablet-1536x2048"}) {
    ASSERT_TRUE(screen.ApplyProfile(device));
    for (glm::vec2 point : points) {
      point *= glm::vec2(screen.width() / 1080.0f, screen.height() / 1920.0f);
      SCOPED_TRACE(std::string(device) + " at " + std::to_string(point.x) + ", " +
                   std::to_string(point.y));
      const Ray ray = camera->ScreenPointToRay(point);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // The ray starts on the near plane.
      EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClipPlane, 1e-4f);
      for (float distance : {1.0f, 12.5f, 300.0f}) {
        const glm::vec3 back = camera->WorldToScreenPoint(ray.GetPoint(distance));
        EXPECT_NEAR(back.x, point.x, 0.05f);
        EXPECT_NEAR(back.y, point.y, 0.05f);
        EXPECT_GT(back.z, camera->nearClipPlane);
      }
      // And a screen point with a depth lands where the ray is at that depth.
      const glm::vec3 world = camera->ScreenToWorldPoint({point, 8.0f});
      ExpectNear(camera->WorldToScreenPoint(world), {point, 8.0f}, 0.05f);
    }
  }
  EXPECT_NEAR(camera->aspect(), 0.75f, 1e-6f);
}

TEST_F(CameraFixture, MainIsTheFirstEnabledCameraTaggedMain) {
  Camera* side = MakeCamera("Side", false);
  Camera* first = MakeCamera("First");
  Camera* second = MakeCamera("Second");
  EXPECT_EQ(Camera::main(), first);
  (void)side;
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  first->SetEnabled(true);  // enabled again: now after the second
  EXPECT_EQ(Camera::main(), second);
  engine.DestroyImmediate(&second->gameObject());
  EXPECT_EQ(Camera::main(), first);
  first->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraFixture, TheLiveVirtualCameraDrivesTheMainCameraAfterTheUpdates) {
  Camera* camera = MakeCamera("Main Camera");
  SceneObject* low = engine.CreateObject("Low");
  low->AddComponent<VirtualCamera>()->priority = 1;
  SceneObject* rig = engine.CreateObject("Rig");
  VirtualCamera* virtualCamera = rig->AddComponent<VirtualCamera>();
  virtualCamera->lensFieldOfView = 70.26f;
  rig->transform().SetPosition({0, 8, -6});
  rig->transform().SetEulerAngles({35, 0, 0});
  Frames(1);
  ExpectNear(camera->transform().position(), {0, 8, -6}, 1e-5f);
  EXPECT_LT(Math::Angle(camera->transform().rotation(), Math::Euler({35, 0, 0})), 1e-3f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 70.26f);

  // With a gain the camera wobbles about the rig in the rig's own x and y, never further than
  // the amplitude times the gain, and the same on every run.
  virtualCamera->noiseAmplitudeGain = 2.0f;
  float largest = 0;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    const glm::vec3 local = glm::inverse(rig->transform().rotation()) *
                            (camera->transform().position() - rig->transform().position());
    EXPECT_NEAR(local.z, 0, 1e-4f);
    EXPECT_LE(std::abs(local.x), 0.2f + 1e-5f);
    EXPECT_LE(std::abs(local.y), 0.2f + 1e-5f);
    largest = std::max(largest, std::abs(local.x) + std::abs(local.y));
  }
  EXPECT_GT(largest, 0.05f);
  EXPECT_EQ(virtualCamera->NoiseOffset(1.25), virtualCamera->NoiseOffset(1.25));

  // A shake ends at gain 0; the higher priority one gives way when disabled.
  virtualCamera->noiseAmplitudeGain = 0;
  Frames(1);
  ExpectNear(camera->transform().position(), {0, 8, -6}, 1e-6f);
  low->transform().SetPosition({3, 3, 3});
  virtualCamera->SetEnabled(false);
  Frames(1);
  ExpectNear(camera->transform().position(), {3, 3, 3}, 1e-6f);
}

}  // namespace
}  // namespace sf::test
