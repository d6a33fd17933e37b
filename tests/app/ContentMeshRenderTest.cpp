// A mesh described in a content file reaches the screen, drawn in a real window (SDL's offscreen
// driver without a display): two copies of a template whose MeshFilter names a cone, and the
// shipped ragdoll's skinned body after it was thrown and tumbled.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/window/WindowRunner.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/framework/GameSession.h"
#include "tests/support/Picture.h"

namespace stickfall {
namespace {

// Builds a small scene, lets RunInWindow draw a single frame into a picture file, and reads pixels
// back at spots the main camera projects from world positions. Each test checks both a place that
// must be lit and one that must have stayed black, so neither an empty picture nor a mesh drawn in
// the wrong place passes. The scene has to be complete and stepped before the window run, and the
// camera must still exist afterwards, because the projection uses it.
TEST(ContentMeshRender, ACopiedTemplatesConeIsDrawnWhereItStandsAndNotAboveItsTip) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    // The last argument 0 keeps a driver the tester has already chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("stickfall_content_mesh_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "Templates");
  // Has to happen while Root() still names the shipped content; further down the root is switched
  // to this folder, which holds only what is put here.
  std::filesystem::copy_file(sf::Resources::Root() / "Layers.json", folder / "Layers.json");
  std::ofstream(folder / "Templates/Spike.json") << R"({"kind": "template", "root": {
      "name": "Spike", "components": [
        {"type": "MeshFilter", "fields": {"mesh": {"shape": "cone", "radius": 1, "height": 2}}},
        {"type": "MeshRenderer"}]}})";

  sf::Engine engine;
  GameSession systems(engine);
  sf::Resources::SetRoot(folder);
  sf::ObjectTemplate* spike = engine.resources.Load<sf::ObjectTemplate>("Templates/Spike");
  ASSERT_NE(spike, nullptr);
  sf::SceneObject* eye = engine.CreateObject("Main Camera");
  eye->tag = sf::Camera::kMainCameraTag;
  eye->transform().SetLocalPosition({0, 0, -8});
  eye->AddComponent<sf::Camera>()->backgroundColor = {0, 0, 0, 1};
  // With radius 1 the cones span -2.5 to -0.5 and 0.5 to 2.5 across, so they do not touch and each
  // is judged alone.
  const glm::vec3 places[] = {{-1.5f, 0, 0}, {1.5f, 0, 0}};
  for (const glm::vec3& place : places) spike->Instantiate()->transform().SetLocalPosition(place);
  engine.Step(0);

  WindowRunOptions options;
  options.frames = 1;
  options.fixedFrameSeconds = 1.0 / 60.0;
  // Frame 0 is the only frame drawn, as the count above is 1.
  options.screenshots = {{0, (folder / "cones.png").string()}};
  ASSERT_EQ(RunInWindow(engine, options), 0);
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load((folder / "cones.png").c_str(), &width, &height, &channels, 3);
  // The root is shared state that outlives the engine, so it is put back before the checks that
  // follow.
  sf::Resources::SetRoot({});
  ASSERT_NE(pixels, nullptr);
  const auto brightness = [&](const glm::vec3& world) {
    // Screen points count upwards from the bottom while picture rows count down from the top: in a
    // picture 800 high, y = 0 is row 799. The clamp keeps the index inside the pixels.
    const glm::vec2 point(sf::Camera::main()->WorldToScreenPoint(world));
    const int x = std::clamp(static_cast<int>(point.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(point.y), 0, height - 1);
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
    return (p[0] + p[1] + p[2]) / (3 * 255.0f);
  };
  for (const glm::vec3& place : places) {
    // On the 0 to 1 scale, 0.15 is about 38 of 255 and 0.02 about 5, which leaves a gap between a
    // shaded surface and the black background.
    EXPECT_GT(brightness(place + glm::vec3(0, -0.5f, -0.5f)), 0.15f) << place.x;  // its body
    EXPECT_LT(brightness(place + glm::vec3(0, 1.6f, 0)), 0.02f) << place.x;       // over its tip
  }
  stbi_image_free(pixels);
  std::filesystem::remove_all(folder);
}

TEST(ContentMeshRender, AReleasedRagdollIsDrawnWhereItsBonesLieNotWhereItStood) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  const std::filesystem::path shot = std::filesystem::temp_directory_path() /
                                     ("stickfall_ragdoll_" + std::to_string(getpid()) + ".png");
  sf::Engine engine;
  GameSession systems(engine);
  engine.time.SetFixedDeltaTime(0.02);
  auto* ground = engine.CreateObject("Ground")->AddComponent<sf::BoxCollider>();
  // One unit thick and centred at -0.5, so its top lies at height 0.
  ground->size = {200, 1, 200};
  ground->transform().SetPosition({0, -0.5f, 0});
  sf::SceneObject* eye = engine.CreateObject("Main Camera");
  eye->tag = sf::Camera::kMainCameraTag;
  eye->transform().SetPosition({-2, 3, -9});
  eye->transform().LookAt({-2, 0.3f, 0});
  eye->AddComponent<sf::Camera>()->backgroundColor = {0, 0, 0, 1};
  // Thrown from its right at hips height, as a boss's death throws the stickmen near the wave.
  sf::SceneObject* wave = engine.CreateObject("Wave");
  wave->transform().SetPosition({4, 1, 0});
  StickmanRagdoll::explosionCentre = wave;

  auto* made = engine.resources.Load<sf::ObjectTemplate>("Enemies/Stickman Ragdoll");
  ASSERT_NE(made, nullptr);
  sf::SceneObject* holder = engine.CreateObject("Holder");
  sf::SceneObject* copy = made->Instantiate(&holder->transform());
  // Kept inactive through the first step, so that the release below is what sets it going.
  copy->SetActive(false);
  auto* ragdoll = copy->GetComponent<StickmanRagdoll>();
  ASSERT_NE(ragdoll, nullptr);
  ASSERT_NE(ragdoll->renderer.Get(), nullptr);
  ASSERT_NE(ragdoll->renderer.Get()->sharedMesh, nullptr) << "the body has no mesh to draw";
  engine.Step(1.0 / 60);
  ragdoll->Active(true);
  // Sixty frames make one second, or about 50 physics steps of 0.02.
  for (int frame = 0; frame < 60; ++frame) engine.Step(1.0 / 60);

  WindowRunOptions options;
  options.frames = 1;
  options.fixedFrameSeconds = 1.0 / 60.0;
  options.screenshots = {{0, shot.string()}};
  ASSERT_EQ(RunInWindow(engine, options), 0);
  // A static member that would otherwise still refer to an object of this engine after the test.
  StickmanRagdoll::explosionCentre = {};
  test::Picture picture;
  ASSERT_TRUE(picture.Load(shot));
  std::filesystem::remove(shot);

  // On the black background: by now the body is grey, as a dead stickman lies.
  const auto drawn = [&](const glm::vec3& world) {
    const glm::vec3 c = picture.At(glm::vec2(sf::Camera::main()->WorldToScreenPoint(world)));
    // The background adds up to 0, so a sum above 0.3, an average of 0.1 per channel, means
    // something was drawn there.
    return c.r + c.g + c.b > 0.3f;
  };
  const sf::Transform& hips = ragdoll->hips.Get()->transform();
  // Had the body barely moved, the checks on its old place further down would prove nothing.
  ASSERT_GT(glm::distance(hips.position(), glm::vec3(0, 1, 0)), 0.5f) << "it was not thrown";
  // The empty path stands for the hips themselves; the others are looked up beneath them.
  for (const char* bone : {"", "spine", "spine/head"}) {
    const sf::Transform* at = *bone != 0 ? hips.Find(bone) : &hips;
    ASSERT_NE(at, nullptr) << bone;
    EXPECT_TRUE(drawn(at->position())) << "hips/" << bone << " at " << at->position().x << ", "
                                     << at->position().y << ", " << at->position().z;
  }
  // Where its head and chest were before it died, nothing is drawn any more.
  for (const glm::vec3& stood : {glm::vec3(0, 1.6f, 0), glm::vec3(0, 1.25f, 0)}) {
    EXPECT_FALSE(drawn(stood)) << "still drawn at rest at height " << stood.y;
  }
}

}  // namespace
}  // namespace stickfall
