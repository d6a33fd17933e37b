// A mesh described in a content file reaches the screen: two copies of a template whose
// MeshFilter names a cone, drawn in a real window (SDL's offscreen driver without a display).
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
#include "engine/render/MeshFilter.h"
#include "game/framework/GameSession.h"

namespace stickfall {
namespace {

TEST(ContentMeshRender, ACopiedTemplatesConeIsDrawnWhereItStandsAndNotAboveItsTip) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("stickfall_content_mesh_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "Templates");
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
  const glm::vec3 places[] = {{-1.5f, 0, 0}, {1.5f, 0, 0}};
  for (const glm::vec3& place : places) spike->Instantiate()->transform().SetLocalPosition(place);
  engine.Step(0);

  WindowRunOptions options;
  options.frames = 1;
  options.fixedFrameSeconds = 1.0 / 60.0;
  options.screenshots = {{0, (folder / "cones.png").string()}};
  ASSERT_EQ(RunInWindow(engine, options), 0);
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load((folder / "cones.png").c_str(), &width, &height, &channels, 3);
  sf::Resources::SetRoot({});
  ASSERT_NE(pixels, nullptr);
  const auto brightness = [&](const glm::vec3& world) {
    const glm::vec2 point(sf::Camera::main()->WorldToScreenPoint(world));
    const int x = std::clamp(static_cast<int>(point.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(point.y), 0, height - 1);
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
    return (p[0] + p[1] + p[2]) / (3 * 255.0f);
  };
  for (const glm::vec3& place : places) {
    EXPECT_GT(brightness(place + glm::vec3(0, -0.5f, -0.5f)), 0.15f) << place.x;  // its body
    EXPECT_LT(brightness(place + glm::vec3(0, 1.6f, 0)), 0.02f) << place.x;       // over its tip
  }
  stbi_image_free(pixels);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace stickfall
