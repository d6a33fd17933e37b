// Images drawn from their sprites, read back from a screenshot: a picture file whose halves have
// different colours must show them on the right sides (not flipped, not stretched from one
// texel, not the image's plain colour), tinted by the image's colour; a texture made at run
// time shows its bottom row at the bottom; a sliced image keeps its border at the border's size;
// a filled image shows only the filled part of its sprite; a missing file draws the plain colour.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "app/window/WindowRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/GameSession.h"
#include "tests/support/Picture.h"

namespace stickfall {
namespace {

using test::Picture;

// Writes a PNG whose pixel (x, y) (rows top-down) is colorAt(x, y).
template <class F>
void WritePng(const std::filesystem::path& file, int width, int height, F colorAt) {
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const glm::vec4 c = colorAt(x, y);
      for (int k = 0; k < 4; ++k) rgba[(static_cast<size_t>(y) * width + x) * 4 + k] =
          static_cast<unsigned char>(c[k] * 255.0f + 0.5f);
    }
  }
  std::filesystem::create_directories(file.parent_path());
  ASSERT_NE(stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4), 0);
}

constexpr glm::vec4 kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1},
    kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1};

class SpriteRender : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    folder = std::filesystem::temp_directory_path() /
             ("stickfall_sprite_render_" + std::to_string(getpid()));
    // Left half red, right half blue; 64 by 32.
    WritePng(folder / "Sprites/Halves.png", 64, 32,
             [](int x, int) { return x < 32 ? kRed : kBlue; });
    // A white middle in a black frame 8 pixels wide; 32 by 32.
    WritePng(folder / "Sprites/Frame.png", 32, 32, [](int x, int y) {
      return x < 8 || y < 8 || x >= 24 || y >= 24 ? kBlack : kWhite;
    });
    engine = std::make_unique<sf::Engine>();
    systems = std::make_unique<GameSession>(*engine);
    engine->scenes.Register(7, "Sprites", [](sf::Scene&) { Build(); });
    engine->scenes.LoadScene(7);
    engine->Step(0);

    WindowRunOptions options;
    options.frames = 3;
    options.fixedFrameSeconds = 1.0 / 60.0;
    options.screenshots = {{2, (folder / "shot.png").string()}};
    // The sprites are read from the resource root when the window's renderer is made.
    const std::filesystem::path previousRoot = sf::Resources::Root();
    sf::Resources::SetRoot(folder);
    {
      sf::LogCapture log;
      exitCode = RunInWindow(*engine, options);
      missingLogged = log.Count("Sprites: no picture \"Sprites/Nowhere\" (looked for " +
                                (folder / "Sprites/Nowhere.png").string() +
                                "); images showing it are drawn as their colour");
    }
    sf::Resources::SetRoot(previousRoot);
    loaded = shot.Load(folder / "shot.png");
    std::filesystem::remove_all(folder);
  }
  static void TearDownTestSuite() {
    systems.reset();
    engine.reset();
  }
  void SetUp() override {
    ASSERT_EQ(exitCode, 0) << "the window did not run and close cleanly";
    ASSERT_TRUE(loaded) << "the screenshot was not written";
  }

  // An image at a rectangle of the screen, in pixels from the bottom-left.
  static sf::Image* Place(const char* name, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    sf::SceneObject* object = sf::Engine::Get().CreateObject(name, &canvas->transform());
    auto* rect = object->AddComponent<sf::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->offsetMin = min;
    rect->offsetMax = max;
    auto* image = object->AddComponent<sf::Image>();
    image->color = color;
    image->catchesPointer = false;
    return image;
  }

  static void Build() {
    sf::SceneObject* cameraObject = sf::Engine::Get().CreateObject("Camera");
    cameraObject->tag = sf::Camera::kMainCameraTag;
    cameraObject->AddComponent<sf::Camera>()->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    canvas = sf::Engine::Get().CreateObject("Canvas");
    canvas->AddComponent<sf::Canvas>();
    Place("Halves", {20, 600}, {180, 680}, kWhite)->SetSpritePath("Sprites/Halves");
    Place("Tinted", {220, 600}, {380, 680}, {0.5f, 1, 1, 1})->SetSpritePath("Sprites/Halves");
    // Two rows from the bottom: green, then yellow.
    auto texture = std::make_shared<sf::Texture>();
    texture->width = 1;
    texture->height = 2;
    texture->rgba = {0, 255, 0, 255, 255, 255, 0, 255};
    Place("Made", {20, 420}, {100, 580}, kWhite)->sprite = sf::Sprite::Whole(texture);
    sf::Image* sliced = Place("Sliced", {120, 420}, {380, 580}, kWhite);
    sliced->SetSpritePath("Sprites/Frame");
    sliced->type = sf::ImageType::Sliced;
    sliced->sliceBorder = 8;
    sliced->sliceScale = 2;  // the frame is 16 pixels wide on the screen
    sf::Image* filled = Place("Filled", {20, 300}, {180, 380}, kWhite);
    filled->SetSpritePath("Sprites/Halves");
    filled->type = sf::ImageType::Filled;
    filled->fillAmount = 0.25f;
    Place("Missing", {220, 300}, {380, 380}, {0.2f, 0.8f, 0.3f, 1})->SetSpritePath("Sprites/Nowhere");
  }

  static bool Near(glm::vec3 seen, glm::vec4 expected, float tolerance = 0.04f) {
    return glm::all(glm::lessThanEqual(glm::abs(seen - glm::vec3(expected)), glm::vec3(tolerance)));
  }

  static inline std::filesystem::path folder;
  static inline sf::SceneObject* canvas = nullptr;
  static inline std::unique_ptr<sf::Engine> engine;
  static inline std::unique_ptr<GameSession> systems;
  static inline Picture shot;
  static inline int exitCode = -1;
  static inline bool loaded = false;
  static inline size_t missingLogged = 0;
};

TEST_F(SpriteRender, APictureFileShowsItsPixelsWhereTheyStandTimesTheColour) {
  const struct {
    glm::vec2 point;
    glm::vec4 expected;
  } cases[] = {
      {{40, 640}, kRed},   {{160, 640}, kBlue},  // the halves, each on its own side
      {{240, 640}, {0.5f, 0, 0, 1}},             // tinted: red times half red
      {{360, 640}, kBlue},                       // blue has no red to lose
      {{60, 440}, kGreen}, {{60, 560}, kYellow},  // the made texture: its first row at the bottom
      {{40, 340}, kRed},                          // filled to a quarter: the red part
      {{100, 340}, {0.5f, 0.5f, 0.5f, 1}},        // and the background past it, not blue
      {{300, 340}, {0.2f, 0.8f, 0.3f, 1}},        // a missing picture: the plain colour
  };
  for (const auto& c : cases) {
    const glm::vec3 seen = shot.At(c.point);
    EXPECT_TRUE(Near(seen, c.expected)) << "at (" << c.point.x << ", " << c.point.y << ") seen "
                                        << seen.r << " " << seen.g << " " << seen.b;
  }
  EXPECT_EQ(missingLogged, 1u) << "a missing picture is reported once, not every frame";
}

TEST_F(SpriteRender, ASlicedImageKeepsItsBorderAtItsOwnSize) {
  // The frame is 16 screen pixels wide however wide the image is: black 8 pixels in from an edge,
  // white 30 in (a stretched sprite would be black there, its border a quarter of the width).
  for (const glm::vec2 point : {glm::vec2(128, 500), glm::vec2(372, 500), glm::vec2(250, 428),
                                glm::vec2(250, 572)}) {
    EXPECT_TRUE(Near(shot.At(point), kBlack)) << point.x << ", " << point.y;
  }
  for (const glm::vec2 point : {glm::vec2(150, 500), glm::vec2(350, 500), glm::vec2(250, 450),
                                glm::vec2(250, 550), glm::vec2(150, 450)}) {
    EXPECT_TRUE(Near(shot.At(point), kWhite)) << point.x << ", " << point.y;
  }
}

}  // namespace
}  // namespace stickfall
