// The 3D pass drawn in a real window (SDL's offscreen driver without a display), on a small scene
// of its own: what the camera cannot see is left out and what it sees, even in part, is drawn;
// figures and props standing on the ground darken it under them, and nothing else does; a
// screen-space-camera canvas lies on its plane in front of its camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <epoxy/gl.h>

#include "app/render/BlobShadows.h"
#include "app/render/GlRenderer.h"
#include "app/window/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Picture.h"

namespace stickfall {
namespace {

using test::Picture;

class SceneRender : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    window = std::make_unique<SdlWindow>();
    WindowOptions options;
    options.vSyncCount = 0;
    opened = window->Open(options);
  }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    ASSERT_TRUE(opened) << "no GL window";
    engine.AddSystem(screen);
    screen.SetSize(window->drawableSize().x, window->drawableSize().y);
    renderer = std::make_unique<GlRenderer>(engine);
    ASSERT_TRUE(renderer->Init());
    renderer->SetViewport(ScreenViewport::Fit(window->drawableSize(), window->drawableSize()));
    sf::SceneObject* eye = engine.CreateObject("Main Camera");
    eye->tag = sf::Camera::kMainCameraTag;
    eye->transform().SetPosition({0, 6, -10});
    eye->transform().SetRotation(glm::angleAxis(glm::radians(31.0f), glm::vec3(1, 0, 0)));
    camera = eye->AddComponent<sf::Camera>();
    camera->backgroundColor = {0, 0, 0, 1};
    sand.SetColor(sf::Color(0.9f, 0.8f, 0.6f, 1));
    red.SetColor(sf::Color(0.9f, 0.1f, 0.1f, 1));
    // The ground: its top is y = 0, as the platforms'.
    Prop("Ground", sf::MeshShape::Kind::Box, {40, 0.5f, 60}, {0, -0.25f, 10}, &sand);
  }
  void TearDown() override {
    renderer.reset();
    engine.RemoveSystem(screen);
  }

  sf::MeshRenderer* Prop(const char* name, sf::MeshShape::Kind kind, glm::vec3 size,
                         glm::vec3 position, sf::Material* material) {
    sf::SceneObject* object = engine.CreateObject(name);
    object->transform().SetPosition(position);
    sf::MeshShape shape = sf::MeshShape::Default(kind);
    shape.size = size;
    object->AddComponent<sf::MeshFilter>()->SetShape(shape);
    auto* drawn = object->AddComponent<sf::MeshRenderer>();
    drawn->SetSharedMaterial(material);
    return drawn;
  }
  // A stickman without bones: every part follows its object, standing at rest.
  sf::SkinnedMeshRenderer* Figure(const char* name, glm::vec3 position) {
    sf::SceneObject* object = engine.CreateObject(name);
    object->transform().SetPosition(position);
    auto* figure = object->AddComponent<sf::SkinnedMeshRenderer>();
    figure->SetShape(sf::MeshShape::Default(sf::MeshShape::Kind::Stickman));
    figure->SetSharedMaterial(&red);
    return figure;
  }

  Picture Draw() {
    engine.Step(0);
    renderer->Draw();
    glFinish();
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("stickfall_scene_render_" + std::to_string(getpid()) + ".png");
    Picture picture;
    EXPECT_TRUE(window->WriteScreenshot(file.string()));
    EXPECT_TRUE(picture.Load(file));
    std::filesystem::remove(file);
    return picture;
  }
  glm::vec2 OnScreen(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  // The x of the view's right edge at a point of the world's y and z: the camera is not turned
  // about y, so x on the screen grows with world x alone, over the point's depth.
  float RightEdgeAt(float y, float z) const {
    const float depth = camera->WorldToScreenPoint({0, y, z}).z;
    return depth * std::tan(glm::radians(camera->fieldOfView * 0.5f)) * camera->aspect();
  }

  static inline std::unique_ptr<SdlWindow> window;
  static inline bool opened = false;
  sf::Engine engine;
  sf::Screen screen;
  std::unique_ptr<GlRenderer> renderer;
  sf::Camera* camera = nullptr;
  sf::Material sand, red;
};

TEST_F(SceneRender, WhatIsOutOfViewIsLeftOutAndWhatIsPartlyInViewIsDrawn) {
  const float edge = RightEdgeAt(0.5f, 4);
  Prop("Crate in view", sf::MeshShape::Kind::Box, glm::vec3(1), {-1, 0.5f, 4}, &red);
  Prop("Crate out of view", sf::MeshShape::Kind::Box, glm::vec3(1), {edge + 3, 0.5f, 4}, &red);
  Prop("Crate behind", sf::MeshShape::Kind::Box, glm::vec3(1), {0, 0.5f, -14}, &red);
  Figure("Figure in view", {1, 0, 4});
  Figure("Figure out of view", {edge + 3, 0, 4});
  // Half of it past the right edge.
  sf::MeshRenderer* straddling =
      Prop("Crate across the edge", sf::MeshShape::Kind::Box, {2, 1, 1},
           {RightEdgeAt(0.5f, 6), 0.5f, 6}, &red);
  const Picture picture = Draw();
  const RenderStats& stats = renderer->stats();
  EXPECT_EQ(stats.culled, 3);
  EXPECT_EQ(stats.instances, 4);  // the ground, the crate and the figure in view, the straddler
  // The straddling crate's part inside the view is on the picture, in its colour.
  const glm::vec3 seen = picture.At({400, OnScreen(straddling->transform().position()).y});
  EXPECT_GT(seen.r, 0.4f);
  EXPECT_LT(seen.g, seen.r * 0.5f);
}

TEST_F(SceneRender, ShadowsDarkenTheGroundUnderWhatStandsOnItAndNowhereElse) {
  Figure("Standing", {-2, 0, 2});
  Prop("Crate", sf::MeshShape::Kind::Box, glm::vec3(1), {2, 0.5f, 2}, &red);
  Figure("Floating high", {0, ShadowSettings{}.fadeHeight + 0.5f, 6});
  const Picture picture = Draw();
  const auto brightness = [&](glm::vec3 world) {
    const glm::vec3 c = picture.At(OnScreen(world));
    return c.r + c.g + c.b;
  };
  struct Case {
    const char* what;
    glm::vec3 shadowed;  // a ground point just in front of the thing, towards the camera
    glm::vec3 beside;    // the same ground a little to the side, out of any shadow
    bool darker;
  };
  const Case cases[] = {
      {"the standing figure's feet", {-2, 0, 1.85f}, {-3.2f, 0, 1.85f}, true},
      {"the crate's front", {2, 0, 1.4f}, {3.6f, 0, 1.4f}, true},
      {"under the figure too high up", {0, 0, 6}, {1.5f, 0, 6}, false},
  };
  for (const Case& c : cases) {
    const float shadowed = brightness(c.shadowed);
    const float beside = brightness(c.beside);
    if (c.darker) {
      EXPECT_LT(shadowed, beside * 0.9f) << c.what;
    } else {
      EXPECT_NEAR(shadowed, beside, beside * 0.05f) << c.what;
    }
  }
  EXPECT_EQ(renderer->stats().shadows, 2);

  // Switched off, the feet's ground is as bright as beside them.
  renderer->shadows().enabled = false;
  const Picture plain = Draw();
  const glm::vec3 feet = plain.At(OnScreen({-2, 0, 1.85f}));
  const glm::vec3 beside = plain.At(OnScreen({-3.2f, 0, 1.85f}));
  EXPECT_NEAR(feet.r + feet.g + feet.b, beside.r + beside.g + beside.b, 0.08f);
}

TEST_F(SceneRender, ACameraCanvasLiesOnItsPlaneBehindWhatIsNearerAndAnOverlayOverAll) {
  // A screen canvas with one image filling `from` to `to`, shares of the screen.
  const auto canvas = [&](const char* name, sf::RenderMode mode, sf::Camera* by, float distance,
                          glm::vec2 from, glm::vec2 to, glm::vec4 color) {
    sf::SceneObject* root = engine.CreateObject(name);
    auto* placed = root->AddComponent<sf::Canvas>();
    placed->renderMode = mode;
    placed->worldCamera = by;
    placed->planeDistance = distance;
    sf::SceneObject* element = engine.CreateObject("Image", &root->transform());
    auto* rect = element->AddComponent<sf::RectTransform>();
    rect->anchorMin = from;
    rect->anchorMax = to;
    rect->offsetMin = rect->offsetMax = glm::vec2(0);
    auto* image = element->AddComponent<sf::Image>();
    image->color = color;
    image->catchesPointer = false;
  };
  const glm::vec4 blue{0.1f, 0.2f, 0.9f, 1}, green{0.1f, 0.8f, 0.2f, 1}, yellow{0.9f, 0.9f, 0.1f, 1};
  // Both crates stand about 15 units in front of the camera.
  sf::MeshRenderer* left = Prop("Left crate", sf::MeshShape::Kind::Box, glm::vec3(1.4f), {-1.6f, 0.7f, 4}, &red);
  sf::MeshRenderer* right = Prop("Right crate", sf::MeshShape::Kind::Box, glm::vec3(1.4f), {1.6f, 0.7f, 4}, &red);
  canvas("Far", sf::RenderMode::ScreenSpaceCamera, camera, 40, {0, 0}, {1, 1}, blue);
  canvas("Near", sf::RenderMode::ScreenSpaceCamera, camera, 3, {0.5f, 0}, {1, 1}, green);
  canvas("No camera", sf::RenderMode::ScreenSpaceCamera, nullptr, 40, {0, 0}, {0.25f, 0.1f}, yellow);
  const Picture picture = Draw();
  const glm::vec2 size(screen.width(), screen.height());
  const struct {
    const char* what;
    glm::vec2 point;
    glm::vec4 expected;
  } cases[] = {
      {"the far canvas where nothing is nearer (the sky)", {size.x * 0.2f, size.y * 0.97f}, blue},
      {"the near canvas before the crate", OnScreen(right->transform().position()), green},
      {"the canvas without a camera, an overlay over the near ground", size * glm::vec2(0.12f, 0.05f), yellow},
  };
  for (const auto& c : cases) {
    const glm::vec3 seen = picture.At(c.point);
    EXPECT_LT(glm::length(seen - glm::vec3(c.expected)), 0.12f)
        << c.what << ": seen " << seen.r << " " << seen.g << " " << seen.b;
  }
  // The lit crate and the ground near the camera, both nearer than the far canvas, cover it.
  const glm::vec3 crate = picture.At(OnScreen(left->transform().position()));
  EXPECT_GT(crate.r, crate.g + 0.3f) << "seen " << crate.r << " " << crate.g << " " << crate.b;
  EXPECT_GT(crate.r, crate.b + 0.3f);
  const glm::vec3 ground = picture.At(size * glm::vec2(0.3f, 0.15f));
  EXPECT_GT(ground.r, ground.b + 0.2f) << "seen " << ground.r << " " << ground.g << " " << ground.b;
}

TEST(BlobShadowsTest, TheDiscFollowsTheBoxFootprintAndFadesWithHeight) {
  const ShadowSettings settings;
  struct Case {
    const char* what;
    sf::Bounds box;
    bool casts;
    float strength;  // of settings.strength
    glm::vec2 radii;
  };
  const float s = settings.spread;
  const float m = settings.margin;
  const Case cases[] = {
      {"a crate on the ground", {{1, 0.5f, 2}, {0.5f, 0.5f, 0.5f}}, true, 1, {0.5f * s + m, 0.5f * s + m}},
      {"a long log, sized along each axis", {{0, 0.2f, 0}, {1.6f, 0.2f, 0.4f}}, true, 1,
       {1.6f * s + m, 0.4f * s + m}},
      {"a thin pole", {{0, 1, 0}, {0.05f, 1, 0.05f}}, true, 1, {0.05f * s + m, 0.05f * s + m}},
      {"a boulder sunk into the ground", {{0, 0.1f, 0}, {0.5f, 0.3f, 0.5f}}, true, 1,
       {0.5f * s + m, 0.5f * s + m}},
      {"halfway up the fade", {{0, settings.fadeHeight / 2 + 0.5f, 0}, {0.5f, 0.5f, 0.5f}}, true,
       0.5f, {0.5f * s + m, 0.5f * s + m}},
      {"above the fade", {{0, settings.fadeHeight + 0.6f, 0}, {0.5f, 0.5f, 0.5f}}, false, 0, {}},
      {"wider than a prop (the ground, a building)", {{0, -0.25f, 0}, {20, 0.25f, 30}}, false, 0,
       {}},
      {"flat (a lane mark)", {{0, 0.01f, 0}, {0.2f, 0.01f, 2}}, false, 0, {}},
      {"under the ground", {{0, -2, 0}, {0.5f, 0.5f, 0.5f}}, false, 0, {}},
  };
  for (const Case& c : cases) {
    ShadowBlob blob{};
    ASSERT_EQ(BlobShadows::BlobFor(c.box, settings, blob), c.casts) << c.what;
    if (!c.casts) continue;
    EXPECT_NEAR(blob.centerStrength.w, c.strength * settings.strength, 1e-4f) << c.what;
    EXPECT_NEAR(blob.radii.x, c.radii.x, 1e-4f) << c.what;
    EXPECT_NEAR(blob.radii.y, c.radii.y, 1e-4f) << c.what;
    // On the ground, under the box's centre.
    EXPECT_NEAR(blob.centerStrength.x, c.box.center.x, 1e-5f) << c.what;
    EXPECT_NEAR(blob.centerStrength.z, c.box.center.z, 1e-5f) << c.what;
    EXPECT_NEAR(blob.centerStrength.y, settings.groundHeight, 0.05f) << c.what;
  }
}

}  // namespace
}  // namespace stickfall
