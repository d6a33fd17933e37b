// The demo scene drawn in a real window (SDL's offscreen driver when there is no display) and
// read back from its screenshots: the colours where the ground, a stickman, the button, the
// fill bar and the texts are must be theirs, which a black, blank or misplaced picture fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "app/DemoScene.h"
#include "game/framework/GameSession.h"
#include "app/window/WindowRunner.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Picture.h"

namespace stickfall {
namespace {

using test::Picture;

class DemoRender : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("stickfall_demo_render_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    engine = std::make_unique<sf::Engine>();
    systems = std::make_unique<GameSession>(*engine);
    DemoScene::Register(engine->scenes);
    engine->scenes.LoadScene(DemoScene::kBuildIndex);
    engine->Step(0);

    WindowRunOptions options;
    options.frames = 61;
    options.fixedFrameSeconds = 1.0 / 60.0;
    options.screenshots = {{0, (folder / "first.png").string()}, {60, (folder / "later.png").string()}};
    exitCode = RunInWindow(*engine, options);
    loaded = first.Load(folder / "first.png") && later.Load(folder / "later.png");
    std::filesystem::remove_all(folder);
  }
  static void TearDownTestSuite() {
    systems.reset();
    engine.reset();
  }
  void SetUp() override {
    ASSERT_EQ(exitCode, 0) << "the window did not run and close cleanly";
    ASSERT_TRUE(loaded) << "the screenshots were not written";
  }

  static sf::SceneObject& Find(std::string_view path) {
    sf::SceneObject* object = engine->scenes.activeScene().Find(path);
    SF_ASSERT(object != nullptr, "the demo scene lacks an object the test looks at");
    return *object;
  }
  // A point of an element's rectangle, by fractions of its size, in screen pixels.
  static glm::vec2 InRect(std::string_view path, glm::vec2 fraction) {
    glm::vec3 corners[4];
    Find(path).GetComponent<sf::RectTransform>()->GetWorldCorners(corners);
    return glm::mix(glm::vec2(corners[0]), glm::vec2(corners[2]), fraction);
  }
  static glm::vec2 OnScreen(glm::vec3 world) {
    return glm::vec2(sf::Camera::main()->WorldToScreenPoint(world));
  }
  // How many pixels of the rectangle lie within `tolerance` of the colour, per channel.
  static int CountNear(const Picture& picture, std::string_view path, glm::vec3 color,
                       float tolerance) {
    int count = 0;
    for (float fy = 0.02f; fy < 1.0f; fy += 0.02f) {
      for (float fx = 0.01f; fx < 1.0f; fx += 0.01f) {
        const glm::vec3 seen = picture.At(InRect(path, {fx, fy}));
        if (glm::all(glm::lessThanEqual(glm::abs(seen - color), glm::vec3(tolerance)))) ++count;
      }
    }
    return count;
  }

  static inline std::unique_ptr<sf::Engine> engine;
  static inline std::unique_ptr<GameSession> systems;
  static inline Picture first, later;
  static inline int exitCode = -1;
  static inline bool loaded = false;
};

TEST_F(DemoRender, TheButtonAndTheFillBarShowTheirColours) {
  ASSERT_EQ(later.width, 405);
  ASSERT_EQ(later.height, 720);
  // Interface colours are drawn as they are, unlit.
  const glm::vec3 button = later.At(InRect(DemoScene::kButton, {0.05f, 0.5f}));
  EXPECT_NEAR(button.r, 1.0f, 0.02f);
  EXPECT_NEAR(button.g, 0.72f, 0.02f);
  EXPECT_NEAR(button.b, 0.1f, 0.02f);
  // Filled to 65%: green at 30% of the bar, the bar's own grey at 90%.
  const glm::vec3 filled = later.At(InRect(DemoScene::kFillBar, {0.3f, 0.5f}));
  const glm::vec3 empty = later.At(InRect(DemoScene::kFillBar, {0.9f, 0.5f}));
  EXPECT_GT(filled.g, 0.75f);
  EXPECT_LT(filled.r, 0.4f);
  EXPECT_NEAR(empty.r, 0.25f, 0.03f);
  EXPECT_NEAR(empty.b, 0.32f, 0.03f);
}

TEST_F(DemoRender, TextsAreDrawnWithTheirEffects) {
  // The label: dark letters with a light shadow on the button colour; letters cover part of it.
  const int letters = CountNear(later, DemoScene::kButtonLabel, {0.2f, 0.1f, 0.02f}, 0.06f);
  const int background = CountNear(later, DemoScene::kButtonLabel, {1.0f, 0.72f, 0.1f}, 0.03f);
  EXPECT_GT(letters, 150);
  EXPECT_GT(background, letters);
  // The title: white letters outlined in red on the dark panel.
  EXPECT_GT(CountNear(later, DemoScene::kTitle, {1, 1, 1}, 0.05f), 150);
  EXPECT_GT(CountNear(later, DemoScene::kTitle, {0.9f, 0.25f, 0.2f}, 0.08f), 60);
}

TEST_F(DemoRender, TheGroundAndAStickmanAreLitInTheirColours) {
  // Sand: warm and light, lit by the sun and the ambient light.
  const glm::vec3 ground = later.At(OnScreen({4.6f, 0, 3.8f}));
  EXPECT_GT(ground.r, 0.6f);
  EXPECT_GT(ground.r, ground.g);
  EXPECT_GT(ground.g, ground.b + 0.1f);
  // The idle stickman's chest: red.
  const glm::vec3 root = Find(DemoScene::kIdleStickman).transform().position();
  const glm::vec3 chest = later.At(OnScreen(root + glm::vec3(0, 1.15f, 0)));
  EXPECT_GT(chest.r, 0.35f);
  EXPECT_LT(chest.g, chest.r * 0.5f);
  EXPECT_LT(chest.b, chest.r * 0.5f);
}

TEST_F(DemoRender, TheFadeStartsBlackOverEverything) {
  for (const glm::vec2 point : {InRect(DemoScene::kButton, {0.05f, 0.5f}),
                                OnScreen({4.6f, 0, 3.8f})}) {
    EXPECT_LT(glm::length(first.At(point)), 0.05f);
    EXPECT_GT(glm::length(later.At(point)), 0.5f);
  }
}

}  // namespace
}  // namespace stickfall
