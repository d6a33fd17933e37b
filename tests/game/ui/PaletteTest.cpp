// The interface's colours by name: a colour field that names a palette colour takes its numbers
// when the file is read; a name the palette lacks, or a palette naming one colour twice, is a
// problem of `stickfall assets check` with its file and JSON path; and the shipped panels give
// their colours by name only.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/GameContent.h"
#include "game/ui/Palette.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

class PaletteTest : public ::testing::Test, public GameFixture {
 protected:
  PaletteTest() {
    RegisterGameContent();
    folder = std::filesystem::temp_directory_path() /
             ("stickfall-palette-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
  }
  ~PaletteTest() override { std::filesystem::remove_all(folder); }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((folder / path).parent_path());
    std::ofstream(folder / path) << text;
  }

  std::filesystem::path folder;
};

constexpr const char* kPalette = R"({"kind": "settings", "type": "Palette", "fields": {"colors": [
    {"name": "Go Green", "color": [0.2, 0.7, 0.3, 1]},
    {"name": "Dim", "color": [0, 0, 0, 0.6]}]}})";

TEST_F(PaletteTest, ANamedColourReadsAsThePalettesAndAnUnknownNameIsReportedAndKeepsTheValue) {
  Write("UI/Palette.json", kPalette);
  Write("Panels/Button.json", R"({"kind": "template", "root": {"name": "Button", "components": [
      {"type": "RectTransform"},
      {"type": "Image", "fields": {"color": "Dim"}},
      {"type": "Text", "fields": {"color": "Go Green"}}],
    "children": [{"name": "Typo", "components": [
      {"type": "RectTransform"}, {"type": "Image", "fields": {"color": "Go Gren"}}]}]}})");

  const std::filesystem::path previous = sf::Resources::Root();
  sf::Resources::SetRoot(folder);
  sf::SceneObject* button = nullptr;
  {
    sf::LogCapture log;  // the unknown name is logged as the template is read
    sf::ObjectTemplate* made = engine.resources.Load<sf::ObjectTemplate>("Panels/Button");
    ASSERT_NE(made, nullptr);
    button = made->Instantiate();
  }
  sf::Resources::SetRoot(previous);
  EXPECT_EQ(button->GetComponent<sf::Image>()->color, glm::vec4(0, 0, 0, 0.6f));
  EXPECT_EQ(button->GetComponent<sf::Text>()->color, glm::vec4(0.2f, 0.7f, 0.3f, 1));
  EXPECT_EQ(button->transform().Find("Typo")->gameObject().GetComponent<sf::Image>()->color,
            glm::vec4(1)) << "a name the palette lacks leaves the image's own colour";

  const std::vector<std::string> problems = sf::AssetChecker::CheckFolder(engine, folder, "Panels");
  const std::string file = folder.filename().string() + "/Panels/Button.json";
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], file + ": /root/children/0/components/1/fields/color: expected a colour: "
                         "{\"r\", \"g\", \"b\", \"a\"}, a list of 3 or 4 numbers, or a colour's "
                         "name, got the text \"Go Gren\"");
}

TEST_F(PaletteTest, APaletteNamingAColourTwiceOrNotAtAllIsReported) {
  Write("UI/Palette.json", R"({"kind": "settings", "type": "Palette", "fields": {"colors": [
      {"name": "Dim", "color": [0, 0, 0, 0.6]},
      {"name": "", "color": [1, 1, 1, 1]},
      {"name": "Dim", "color": [0, 0, 0, 0.5]}]}})");
  const std::vector<std::string> problems = sf::AssetChecker::CheckFolder(engine, folder, "UI");
  const std::string file = folder.filename().string() + "/UI/Palette.json";
  EXPECT_EQ(problems, (std::vector<std::string>{
                          file + ": /fields/colors/1/name: a colour needs a name",
                          file + ": /fields/colors/2/name: the name \"Dim\" is given to colour 0 "
                                 "already",
                      }));
}

// Every image and text of the shipped panels takes its colour from the palette, and every name
// they use is in it: one place to change the look of all of them.
TEST_F(PaletteTest, TheShippedPanelsGiveTheirColoursByPaletteNames) {
  const Palette* palette = engine.resources.Load<Palette>(Palette::kPath);
  ASSERT_NE(palette, nullptr);
  for (const char* path : {"Scenes/Game.json", "Scenes/Boot.json", "UI/Alert Panel.json",
                           "Shooting/Shooting Interface.json"}) {
    SCOPED_TRACE(path);
    std::ifstream file(sf::Resources::Root() / path);
    const sf::Json json = sf::Json::parse(file);
    int named = 0;
    std::vector<const sf::Json*> open{&json};
    while (!open.empty()) {
      const sf::Json& node = *open.back();
      open.pop_back();
      if (node.is_object() && (node.value("type", "") == "Image" || node.value("type", "") == "Text") &&
          node.contains("fields") && node["fields"].contains("color")) {
        const sf::Json& color = node["fields"]["color"];
        ASSERT_TRUE(color.is_string()) << "a colour given as numbers: " << color.dump();
        EXPECT_NE(palette->Find(color.get<std::string>()), nullptr) << color.dump();
        ++named;
      }
      if (node.is_structured()) {
        for (const sf::Json& child : node) open.push_back(&child);
      }
    }
    EXPECT_GT(named, 0);
  }
}

}  // namespace
}  // namespace stickfall::test
