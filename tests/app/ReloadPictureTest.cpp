// Editing the game scene's file while the game runs in a window: the edit shows, and the picture
// and the input are otherwise as they were (a reload once put the full-screen fade back to opaque
// black over everything, catching every click).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/window/WindowRunner.h"
#include "engine/assets/AssetWatcher.h"
#include "engine/core/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "game/framework/GameSession.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Picture.h"
#include "tests/support/ShippedContentCopy.h"

namespace stickfall::test {
namespace {

namespace fs = std::filesystem;

// The shipped content, copied so the test can edit it.
class ReloadPicture : public ::testing::Test, public GameFixture {
 protected:
  ReloadPicture() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    engine.resources.Forget<SettingsData>("SettingsData");  // the shipped settings file
    GameSessionOptions options;
    options.watchContent = true;
    session = std::make_unique<GameSession>(engine, options);
    session->input.AddSource(script);
  }
  ~ReloadPicture() override {
    session->input.RemoveSource(script);
    session.reset();
  }

  sf::SceneObject& Find(const std::string& path) {
    sf::SceneObject* object = engine.scenes.activeScene().Find(path);
    if (object == nullptr) throw std::runtime_error("the game scene has no " + path);
    return *object;
  }
  // A point of an element's rectangle, by fractions of its size, in screen pixels.
  glm::vec2 InRect(const std::string& path, glm::vec2 fraction = {0.5f, 0.5f}) {
    sf::Canvas::LayoutAll();
    glm::vec3 corners[4];
    Find(path).GetComponent<sf::RectTransform>()->GetWorldCorners(corners);
    return glm::mix(glm::vec2(corners[0]), glm::vec2(corners[2]), fraction);
  }
  // Rewrites one component field of the scene file, as a designer's save would.
  void EditSceneField(const std::vector<std::string>& objectPath, const std::string& type,
                      const std::string& field, const sf::Json& value) {
    const fs::path file = folder / "assets/Scenes/Game.json";
    sf::Json json = sf::Json::parse(std::ifstream(file));
    sf::Json* nodes = &json["objects"];
    sf::Json* node = nullptr;
    for (const std::string& name : objectPath) {
      node = nullptr;
      for (sf::Json& each : *nodes) {
        if (each.value("name", "") == name) node = &each;
      }
      ASSERT_NE(node, nullptr) << name;
      nodes = &(*node)["children"];
    }
    for (sf::Json& component : (*node)["components"]) {
      if (component["type"] == type) component["fields"][field] = value;
    }
    const auto stamp = fs::last_write_time(file);
    std::ofstream(file, std::ios::trunc) << json.dump(2);
    fs::last_write_time(file, stamp + std::chrono::seconds(2));
  }

  ShippedContentCopy content{"reload_picture"};
  const fs::path& folder = content.folder;
  std::unique_ptr<GameSession> session;
  sf::ScriptedInput script;
};

TEST_F(ReloadPicture, AnEditedCaptionChangesThatCaptionAndNothingElse) {
  ASSERT_TRUE(session->Start());
  Seconds(3);  // the boot scene, the game scene, its reveal from black
  ASSERT_EQ(ActiveScene(), 1);
  auto* fade = Find("Canvas/Fade").GetComponent<sf::Image>();
  const glm::vec4 fadeColor = fade->color;
  ASSERT_LT(fadeColor.a, 0.01f) << "the scene's reveal should be over";
  ASSERT_FALSE(fade->catchesPointer);
  auto* label = Find("Canvas/pan_safeArea/Menu/Start Button/Label").GetComponent<sf::Text>();
  ASSERT_EQ(label->text, "START");

  EditSceneField({"Canvas", "pan_safeArea", "Menu", "Start Button", "Label"}, "Text", "text", "GO");
  sf::AssetWatcher::Current()->pollEveryFrames = 10;
  const fs::path before = folder / "before.png", after = folder / "after.png";
  WindowRunOptions options;
  options.frames = 40;
  options.fixedFrameSeconds = 1.0 / 60.0;
  options.screenshots = {{0, before.string()}, {39, after.string()}};
  ASSERT_EQ(RunInWindow(engine, options), 0);

  EXPECT_EQ(label->text, "GO");
  EXPECT_EQ(fade->color, fadeColor);
  EXPECT_FALSE(fade->catchesPointer);
  Picture first, last;
  ASSERT_TRUE(first.Load(before) && last.Load(after));
  // The start button's edge, the scene above it and a corner look the same, and not black.
  const std::string button = "Canvas/pan_safeArea/Menu/Start Button";
  for (const glm::vec2 point : {InRect(button, {0.04f, 0.5f}), InRect(button, {0.5f, 3.0f}),
                                glm::vec2(20, 20)}) {
    const glm::vec3 was = first.At(point), is = last.At(point);
    EXPECT_LT(glm::length(was - is), 0.02f) << point.x << ", " << point.y;
    EXPECT_GT(is.r + is.g + is.b, 0.15f) << point.x << ", " << point.y;
  }

  // The start button still takes a click.
  script.Tap(engine.time.frameCount(), InRect(button));
  Frames(3);
  EXPECT_TRUE(SA::IsGame());
  EXPECT_TRUE(PanelShown(PanelType::game));
}

}  // namespace
}  // namespace stickfall::test
