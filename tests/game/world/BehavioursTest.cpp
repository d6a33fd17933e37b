/*
 * Checks the small components of the game world: a scale pulse, a spinning glow, field of view
 * fitting, a mesh height factor, camera shake and a few one-step relays. Each test puts the
 * component on a bare object and runs frames of a sixtieth of a second unless it gives another
 * step, so the expected values follow from frame counts. Some components act when added or
 * enabled, others in OnStart or on each frame, and the tests set their fields at the matching
 * moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Screen.h"
#include "game/world/AnimEvent.h"
#include "game/world/BoundSizeToScaleSize.h"
#include "game/world/CameraShake.h"
#include "game/world/FOVScaler.h"
#include "game/world/PopUpScript.h"
#include "game/world/SetPosition.h"
#include "game/world/TurnGlow.h"
#include "game/world/WaterCamera.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {
namespace {

class Behaviours : public ::testing::Test, public sf::test::EngineFixture {
 protected:
  // The screen is a member and so is destroyed before the engine in the base class. Taking it out
  // in the destructor keeps the engine from holding a system that is gone.
  Behaviours() { engine.AddSystem(screen); }
  ~Behaviours() override { engine.RemoveSystem(screen); }
  sf::Camera* MainCamera() {
    sf::SceneObject* object = engine.CreateObject("Main Camera");
    // The tag is set before the camera is added, so the camera has it from the start.
    object->tag = std::string(sf::Camera::kMainCameraTag);
    return object->AddComponent<sf::Camera>();
  }
  sf::Screen screen;
};

TEST_F(Behaviours, APulseGrowsToItsPeakShrinksBackAndEnds) {
  sf::SceneObject* object = engine.CreateObject("Coin");
  auto* pop = object->AddComponent<PopUpScript>();
  // One frame lets OnStart take the start and target scales before the pulse is played.
  Frames(1);
  pop->Play();  // at 60 frames a second k is 0.5: halfway to the target each frame
  // Play takes the first step itself: 1 + (1.4 - 1) * 0.5 = 1.2, with no frame run in between.
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.2f);
  float peak = 1;
  for (int frame = 0; frame < 30; ++frame) {
    // Each frame halves the gap to the target: 1.3, 1.35, 1.375, 1.3875, 1.39375. There the gap as
    // a vector is still about 0.0108, so it takes one more step to come within 0.01.
    Frames(1);
    peak = std::max(peak, object->transform().localScale().x);
  }
  EXPECT_GT(peak, 1.39f);  // within 0.01 of 1.4 (as a vector) before it turns
  EXPECT_LT(peak, 1.4f);
  // The pulse stops once it is within 0.01 of the start scale, so the resting scale is compared
  // with itself later and not with exactly 1.
  const glm::vec3 rest = object->transform().localScale();
  EXPECT_LT(glm::length(rest - glm::vec3(1)), 0.01f);
  Frames(10);
  EXPECT_EQ(object->transform().localScale(), rest);  // the pulse has ended
  EXPECT_EQ(pop->startScale, glm::vec3(1));
  EXPECT_EQ(pop->targetScale, glm::vec3(1.4f));
}

TEST_F(Behaviours, APulsePlayedBeforeTheFirstFrameKeepsTheObjectsScale) {
  sf::SceneObject* object = engine.CreateObject("Badge");
  object->transform().SetLocalScale(glm::vec3(2));
  auto* pop = object->AddComponent<PopUpScript>();
  pop->Play();  // before OnStart has taken the scales
  Frames(60);
  EXPECT_EQ(pop->startScale, glm::vec3(2));
  EXPECT_NEAR(object->transform().localScale().x, 2, 0.01f);
}

TEST_F(Behaviours, TheGlowSpinsAboutZFromZeroAndKeepsItsOtherAngles) {
  sf::SceneObject* object = engine.CreateObject("Glow");
  object->transform().SetEulerAngles({20, 30, 77});
  object->AddComponent<TurnGlow>()->turnSpeed = 90;
  Frames(60);
  const glm::vec3 angles = object->transform().eulerAngles();
  EXPECT_NEAR(angles.x, 20, 1e-2f);
  EXPECT_NEAR(angles.y, 30, 1e-2f);
  // 90 degrees a second for 60 frames, counted from zero: the 77 degrees the object began with are
  // dropped, or this would be 167.
  EXPECT_NEAR(angles.z, 90, 1e-2f);
}

TEST_F(Behaviours, TheFieldOfViewFitsEachDeviceProfile) {
  struct Case {
    const char* profile;
    float verticalDegrees;
  };
  // The width seen at 1080 by 1920 with 60 degrees is kept on narrower screens. For 1080 by 2340
  // the half angle has the tangent tan(30) * 2340 / 1920 = 0.7037, which gives 35.13 degrees, or
  // 70.26 in all. The wider tablet stays at 60.
  const Case cases[] = {
      {"phone-1080x1920", 60}, {"tablet-1536x2048", 60}, {"phone-1080x2340", 70.26f},
      {"phone-720x1280", 60},
  };
  sf::Camera* camera = MainCamera();
  sf::SceneObject* rig = engine.CreateObject("Rig");
  auto* lens = rig->AddComponent<sf::VirtualCamera>();
  auto* normal = camera->gameObject().AddComponent<FOVScaler>();
  auto* virtualFit = rig->AddComponent<FOVScaler>();
  virtualFit->isVirtualCamera = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    ASSERT_TRUE(screen.ApplyProfile(c.profile));
    // OnEdited fits the camera at once, so no frame is needed between the profiles.
    normal->OnEdited();
    virtualFit->OnEdited();
    EXPECT_NEAR(camera->fieldOfView, c.verticalDegrees, 0.01f);
    EXPECT_NEAR(lens->lensFieldOfView, c.verticalDegrees, 0.01f);
  }
  // Fitted again every frame only when asked to. (The rig stays off from here, or it would
  // hand its lens to the main camera after every frame.)
  lens->SetEnabled(false);
  screen.ApplyProfile("phone-1080x1920");
  Frames(1);
  EXPECT_NEAR(camera->fieldOfView, 60, 0.01f);  // OnStart fitted it
  screen.ApplyProfile("phone-1080x2340");
  Frames(1);
  EXPECT_NEAR(camera->fieldOfView, 60, 0.01f);
  normal->updateInEditor = true;
  Frames(1);
  EXPECT_NEAR(camera->fieldOfView, 70.26f, 0.01f);
}

TEST_F(Behaviours, TheMeshHeightFactorUsesTheTypesReferenceHeight) {
  struct Case {
    BoundSizeToScaleSize::Type type;
    float height, factor;
  };
  // The factor is the mesh height divided by the type's reference height: 0.284 / 0.142 = 2 for
  // type1, and 0.8656 / 0.4328 = 2 for type2.
  const Case cases[] = {{BoundSizeToScaleSize::Type::type1, 0.284f, 2},
                        {BoundSizeToScaleSize::Type::type2, 0.4328f, 1},
                        {BoundSizeToScaleSize::Type::type2, 0.8656f, 2}};
  for (const Case& c : cases) {
    const sf::Mesh mesh = sf::Mesh::Box({0.1f, c.height, 0.1f});
    sf::SceneObject* object = engine.CreateObject("Holder");
    // The factor is worked out on enabling, so the mesh and the type have to be in place first.
    object->SetActive(false);
    object->AddComponent<sf::MeshFilter>()->sharedMesh = &mesh;
    auto* bound = object->AddComponent<BoundSizeToScaleSize>();
    bound->_sizeType = c.type;
    object->SetActive(true);
    EXPECT_NEAR(bound->scaleFactor, c.factor, 1e-4f);
    // The filter points at a mesh that lives for one pass of the loop, so the object must go now
    // and not at a later flush.
    engine.DestroyImmediate(object);
  }
}

TEST_F(Behaviours, AShakeEndsAfterItsTimeAndAtOnceForZeroOrLess) {
  sf::SceneObject* rig = engine.CreateObject("Rig");
  auto* lens = rig->AddComponent<sf::VirtualCamera>();
  auto* shake = rig->AddComponent<CameraShake>();
  EXPECT_EQ(CameraShake::scr.Get(), shake);
  struct Case {
    float time;
    int framesShaking;
  };
  for (const Case c : {Case{0.5f, 30}, Case{0, 0}, Case{-1, 0}, Case{0.25f, 15}}) {
    SCOPED_TRACE(c.time);
    shake->ShakeCamera(2, c.time);
    // The amplitude is set even for a time of zero or less; the next frame clears it, which is why
    // the count below expects at least one frame.
    EXPECT_EQ(lens->noiseAmplitudeGain, 2);
    int frames = 0;
    // The limit lets a shake that does not end fail the test instead of hanging it.
    while (lens->noiseAmplitudeGain != 0 && frames < 1000) {
      Frames(1);
      ++frames;
    }
    // Within a frame of its time (float steps of 1/60), and ended by the frame after zero.
    EXPECT_NEAR(frames, std::max(c.framesShaking, 1), 1);
    EXPECT_FALSE(shake->isShaking());
  }
  // A whole number of frames that lands the timer exactly on 0 ends too.
  shake->ShakeCamera(1, 0.5f);
  // 0.25 has no rounding error in binary, so two such frames bring 0.5 to exactly 0, which steps
  // of 1/60 may miss.
  Frames(2, 0.25);
  EXPECT_EQ(lens->noiseAmplitudeGain, 0);
}

TEST_F(Behaviours, TheSmallRelaysDoTheirOneThing) {
  // The water camera adds both depth textures to those already set.
  sf::Camera* camera = MainCamera();
  // A mode set beforehand shows that the water camera adds its flags and does not overwrite the
  // others.
  camera->depthTextureMode = sf::kMotionVectorsTexture;
  camera->gameObject().AddComponent<WaterCamera>();
  EXPECT_EQ(camera->depthTextureMode,
            sf::kMotionVectorsTexture | sf::kDepthTexture | sf::kDepthNormalsTexture);

  // An interface element snaps over a world object's screen point.
  camera->transform().SetPosition({0, 0, -10});
  sf::SceneObject* target = engine.CreateObject("Target");
  target->transform().SetPosition({1, 2, 3});
  sf::SceneObject* marker = engine.CreateObject("Marker");
  marker->AddComponent<SetPosition>()->targetTransform = target;
  Frames(1);
  // The marker's position is in screen pixels, though its target's is in world units.
  EXPECT_EQ(marker->transform().position(), camera->WorldToScreenPoint({1, 2, 3}));

  // Animation events named AnimFunction reach the test list.
  sf::SceneObject* animated = engine.CreateObject("Animated");
  auto* animator = animated->AddComponent<sf::Animator>();
  int calls = 0;
  animated->AddComponent<AnimEvent>()->test.Add([&] { ++calls; });
  animator->animationEvents().Fire("AnimFunction");
  // An event with another name must not reach the list, so the count stays at 1.
  animator->animationEvents().Fire("Other");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace stickfall::test
