// The front end's own rules: the screen's place in the window, touches as the window reports
// them, the command line's screenshot requests, keys, stickman poses and far-away stand-in meshes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/GlMeshCache.h"
#include "app/render/StickmanPose.h"
#include "app/window/ScreenViewport.h"
#include "app/window/SdlWindow.h"
#include "app/window/WindowRunner.h"
#include "engine/render/Mesh.h"

namespace stickfall {
namespace {

TEST(ScreenViewport, FitsTheScreenInsideTheWindowWithBarsWhereAspectsDiffer) {
  struct Case {
    glm::ivec2 screen, drawable, origin, size;
  };
  const Case cases[] = {
      {{405, 720}, {405, 720}, {0, 0}, {405, 720}},          // the window is the screen
      {{1080, 1920}, {405, 720}, {0, 0}, {405, 720}},        // same aspect, scaled down
      {{1080, 2340}, {405, 720}, {36, 0}, {332, 720}},       // taller phone: bars left and right
      {{1536, 2048}, {405, 720}, {0, 90}, {405, 540}},       // tablet: bars above and below
      {{405, 720}, {0, 0}, {0, 0}, {1, 1}},                  // a minimised window stays usable
  };
  for (const Case& c : cases) {
    const ScreenViewport view = ScreenViewport::Fit(c.screen, c.drawable);
    EXPECT_EQ(view.origin, c.origin) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(view.size, c.size) << c.screen.x << "x" << c.screen.y;
  }
}

TEST(ScreenViewport, MapsWindowPixelsToScreenPixelsThroughTheBars) {
  const ScreenViewport view = ScreenViewport::Fit({1080, 2340}, {405, 720});
  const glm::vec2 bottomLeft = view.ToScreen(glm::vec2(view.origin));
  const glm::vec2 topRight = view.ToScreen(glm::vec2(view.origin + view.size));
  EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
  EXPECT_NEAR(bottomLeft.y, 0, 1e-3);
  EXPECT_NEAR(topRight.x, 1080, 1e-3);
  EXPECT_NEAR(topRight.y, 2340, 1e-3);
  // A click on the left bar lies off the screen, not on its left edge.
  EXPECT_LT(view.ToScreen({10, 360}).x, 0);
}

TEST(ScreenViewport, SizesAProfileWindowToTheDesktopKeepingItsAspect) {
  EXPECT_EQ(WindowSizeForProfile({1080, 1920}, {1600, 900}), glm::ivec2(506, 900));
  EXPECT_EQ(WindowSizeForProfile({720, 1280}, {4000, 4000}), glm::ivec2(720, 1280));  // never larger
  EXPECT_EQ(WindowSizeForProfile({1536, 2048}, {1000, 1000}), glm::ivec2(750, 1000));
}

TEST(ScreenshotRequest, TakesFrameColonFileAndRefusesTheRest) {
  ScreenshotRequest request;
  ASSERT_TRUE(ParseScreenshotRequest("60:shots/demo.png", request));
  EXPECT_EQ(request.frame, 60u);
  EXPECT_EQ(request.path, "shots/demo.png");
  ASSERT_TRUE(ParseScreenshotRequest("0:C:/x.png", request));  // only the first colon splits
  EXPECT_EQ(request.path, "C:/x.png");
  for (const char* bad : {"", "60", "60:", ":a.png", "-1:a.png", "6x:a.png", " 6:a.png",
                          "99999999999999999999:a.png"}) {
    EXPECT_FALSE(ParseScreenshotRequest(bad, request)) << bad;
  }
}

TEST(KeyFromSdl, MapsTheKeysTheGameReads) {
  EXPECT_EQ(KeyFromSdl(SDLK_SPACE), sf::Key::Space);
  EXPECT_EQ(KeyFromSdl(SDLK_a), sf::Key::A);
  EXPECT_EQ(KeyFromSdl(SDLK_z), sf::Key::Z);
  EXPECT_EQ(KeyFromSdl(SDLK_0), sf::Key::Num0);
  EXPECT_EQ(KeyFromSdl(SDLK_9), sf::Key::Num9);
  EXPECT_EQ(KeyFromSdl(SDLK_F12), sf::Key::F12);
  EXPECT_EQ(KeyFromSdl(SDLK_KP_ENTER), sf::Key::Return);
  EXPECT_EQ(KeyFromSdl(SDLK_LSHIFT), sf::Key::None);
}

// A real window (offscreen without a display), fed touches the way the system hands them in.
TEST(SdlWindow, TouchesTakeTheLowestFreePointerNumberWhateverTheirFingerIds) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  SdlWindow window;
  ASSERT_TRUE(window.Open(WindowOptions{}));
  std::vector<std::string> seen;
  WindowEventSink sink;
  sink.onPointerButton = [&](int id, bool down, glm::vec2) {
    seen.push_back((down ? "down " : "up ") + std::to_string(id));
  };
  sink.onPointerMove = [&](int id, glm::vec2) { seen.push_back("move " + std::to_string(id)); };
  const auto touch = [](Uint32 type, SDL_FingerID finger) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = event.tfinger.y = 0.5f;
    SDL_PushEvent(&event);
  };
  // Ids ten apart, a negative one, and one far past any small table.
  touch(SDL_FINGERDOWN, 3);
  touch(SDL_FINGERDOWN, 13);
  touch(SDL_FINGERDOWN, -1);
  touch(SDL_FINGERDOWN, 1234567890123);
  touch(SDL_FINGERMOTION, 13);
  touch(SDL_FINGERUP, 13);
  touch(SDL_FINGERDOWN, 23);  // takes the number 13 left
  touch(SDL_FINGERMOTION, 99);  // a finger never seen down: nothing to move
  touch(SDL_FINGERUP, 3);
  touch(SDL_FINGERUP, 23);
  touch(SDL_FINGERUP, -1);
  touch(SDL_FINGERUP, 1234567890123);
  ASSERT_TRUE(window.PumpEvents(sink));
  EXPECT_EQ(seen, (std::vector<std::string>{"down 1", "down 2", "down 3", "down 4", "move 2",
                                            "up 2", "down 2", "up 1", "up 2", "up 3", "up 4"}));
}

TEST(StickmanPose, ReadsTheMotionFromTheWordInItsName) {
  const std::pair<const char*, StickmanMotion> cases[] = {
      {"Run", StickmanMotion::Run},           {"walkCycle", StickmanMotion::Run},
      {"aim", StickmanMotion::Aim},           {"Fire", StickmanMotion::Aim},
      {"JUMP", StickmanMotion::Jump},         {"limp", StickmanMotion::Limp},
      {"isInjuredRight", StickmanMotion::LimpRight}, {"down", StickmanMotion::Down},
      {"dead", StickmanMotion::Dead},         {"deadRun", StickmanMotion::Dead},
      {"", StickmanMotion::Idle},             {"wave", StickmanMotion::Idle},
  };
  for (const auto& [name, motion] : cases) {
    EXPECT_EQ(StickmanPose::MotionFromName(name), motion) << name;
  }
}

// Where a point of a bone ends up, the way the renderer poses it: the body placement, then the
// bone's turn about its joint.
glm::vec3 Posed(const StickmanPose& pose, const sf::Mesh& mesh, int bone, glm::vec3 point) {
  const glm::mat4& bind = mesh.bindPoses[bone];
  return glm::vec3(pose.body * glm::inverse(bind) * glm::mat4_cast(pose.bones[bone]) * bind *
                   glm::vec4(point, 1));
}

TEST(StickmanPose, PlacesTheLimbsAsEachMotionReads) {
  const sf::Mesh mesh = sf::Mesh::Stickman(1.8f);
  const glm::vec3 headTop(0, 1.8f, 0), leftFoot(-0.08f, 0, 0), rightFoot(0.08f, 0, 0),
      rightHand(0.12f, 0.75f, 0);
  using B = sf::Mesh::StickmanBone;

  const StickmanPose dead = StickmanPose::For(StickmanMotion::Dead, 0, 1.8f);
  EXPECT_LT(Posed(dead, mesh, B::kHead, headTop).y, 0.4f);  // lying down
  EXPECT_LT(Posed(dead, mesh, B::kHead, headTop).z, -1.5f);  // on its back, head behind

  const StickmanPose down = StickmanPose::For(StickmanMotion::Down, 0, 1.8f);
  const glm::vec3 hip = Posed(down, mesh, B::kLeftLeg, {-0.08f, 0.8f, 0});
  const glm::vec3 foot = Posed(down, mesh, B::kLeftLeg, leftFoot);
  EXPECT_NEAR(hip.y, foot.y, 0.05f);  // legs flat ahead
  EXPECT_GT(foot.z, hip.z + 0.7f);
  EXPECT_LT(hip.y, 0.15f);            // sitting on the ground

  // Running, the feet swing to opposite sides and change sides half a cycle later.
  const StickmanPose stride = StickmanPose::For(StickmanMotion::Run, 0.25f, 1.8f);
  const StickmanPose other = StickmanPose::For(StickmanMotion::Run, 0.75f, 1.8f);
  const float left = Posed(stride, mesh, B::kLeftLeg, leftFoot).z;
  const float right = Posed(stride, mesh, B::kRightLeg, rightFoot).z;
  EXPECT_LT(left * right, -0.1f);
  EXPECT_NEAR(Posed(other, mesh, B::kLeftLeg, leftFoot).z, right, 1e-4f);

  // Aiming holds the right arm straight ahead at shoulder height.
  const glm::vec3 hand =
      Posed(StickmanPose::For(StickmanMotion::Aim, 0, 1.8f), mesh, B::kRightArm, rightHand);
  EXPECT_GT(hand.z, 0.5f);
  EXPECT_NEAR(hand.y, 1.35f, 0.1f);
}

TEST(GlMeshCache, StandInsKeepEachBoneWhereItWasWithFewerTriangles) {
  const sf::Mesh mesh = sf::Mesh::Stickman(1.8f);
  size_t previous = mesh.triangleCount();
  for (int level : {1, 2}) {
    const sf::Mesh low = GlMeshCache::BuildLowDetail(mesh, level);
    EXPECT_LT(low.triangleCount(), previous / 2) << level;
    previous = low.triangleCount();
    ASSERT_EQ(low.bindPoses, mesh.bindPoses);
    ASSERT_EQ(low.boneIndices.size(), low.positions.size());
    for (int bone = 0; bone < sf::Mesh::kBoneCount; ++bone) {
      sf::Bounds original, standIn;
      bool first[2] = {true, true};
      for (const auto& [source, bounds, seen] :
           {std::tuple{&mesh, &original, &first[0]}, std::tuple{&low, &standIn, &first[1]}}) {
        for (size_t v = 0; v < source->positions.size(); ++v) {
          if (source->boneIndices[v] != bone) continue;
          if (*seen) *bounds = {source->positions[v], glm::vec3(0)};
          else bounds->Encapsulate(source->positions[v]);
          *seen = false;
        }
      }
      ASSERT_FALSE(first[1]) << "bone " << bone << " has no stand-in";
      EXPECT_LT(glm::length(standIn.center - original.center), 0.02f) << bone;
      for (int axis = 0; axis < 3; ++axis) {
        // Coarse round shapes fall a little inside the round part they stand for.
        EXPECT_NEAR(standIn.extents[axis], original.extents[axis], 0.3f * original.extents[axis])
            << "bone " << bone << " axis " << axis;
      }
    }
  }
  // A plain mesh has no stand-in: it is drawn as it is.
  GlMeshCache cache;
  const sf::Mesh box = sf::Mesh::Box();
  EXPECT_EQ(&cache.LowDetail(box, 2), &box);
}

}  // namespace
}  // namespace stickfall
