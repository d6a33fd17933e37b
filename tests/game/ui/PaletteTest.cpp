// The interface's colours and type scale by name: a colour field or text size that names a
// palette entry takes its value when the file is read; a name the palette lacks, or a palette
// naming one entry twice, is a problem of `stickfall assets check` with its file and JSON path;
// and the shipped interface gives its colours and sizes by name only.
#include <algorithm>
#include <filesystem>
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

TEST_F(PaletteTest, APaletteNamingAColourOrSizeTwiceOrNotAtAllIsReported) {
  Write("UI/Palette.json", R"({"kind": "settings", "type": "Palette", "fields": {"colors": [
      {"name": "Dim", "color": [0, 0, 0, 0.6]},
      {"name": "", "color": [1, 1, 1, 1]},
      {"name": "Dim", "color": [0, 0, 0, 0.5]},
      {"name": "Dim", "color": [0, 0, 0, 0.4]}],
      "sizes": [{"name": "Body", "size": 40}, {"name": "Body", "size": 36}, {"name": "Huge", "size": 900}]}})");
  const std::vector<std::string> problems = sf::AssetChecker::CheckFolder(engine, folder, "UI");
  const std::string file = folder.filename().string() + "/UI/Palette.json";
  EXPECT_EQ(problems, (std::vector<std::string>{
                          file + ": /fields/colors/1/name: a colour needs a name",
                          file + ": /fields/colors/2/name: the name \"Dim\" is given to colour 0 "
                                 "already",
                          // Each repeat names the first, once: not every earlier one.
                          file + ": /fields/colors/3/name: the name \"Dim\" is given to colour 0 "
                                 "already",
                          file + ": /fields/sizes/2/size: expected an integer from 1 to 512 (kept "
                                 "at 512), got the number 900",
                          file + ": /fields/sizes/1/name: the name \"Body\" is given to size 0 "
                                 "already",
                      }));
}

// Everything a player reads as interface takes its colour and its text size by name: the
// panels' images and texts, the board's cells and the pieces' badges drawn in the world, the
// piece colours the weapon cell takes, and the floating hit numbers. Every file of the shipped
// content is looked at, so a new panel is held to it too; one place changes the look of all.
TEST_F(PaletteTest, TheShippedInterfaceGivesItsColoursAndTextSizesByPaletteNames) {
  const Palette* palette = engine.resources.Load<Palette>(Palette::kPath);
  ASSERT_NE(palette, nullptr);
  int colours = 0;
  int sizes = 0;
  std::vector<std::string> seen;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sf::Resources::Root())) {
    if (entry.path().extension() != ".json") continue;
    const std::string path = std::filesystem::relative(entry.path(), sf::Resources::Root()).string();
    SCOPED_TRACE(path);
    std::ifstream file(entry.path());
    const sf::Json json = sf::Json::parse(file);
    const auto colour = [&](const sf::Json& value) {
      EXPECT_TRUE(value.is_string()) << "a colour given as numbers: " << value.dump();
      if (value.is_string()) {
        EXPECT_NE(palette->Find(value.get<std::string>()), nullptr) << value.dump();
      }
      ++colours;
      if (seen.empty() || seen.back() != path) seen.push_back(path);
    };
    std::vector<const sf::Json*> open{&json};
    while (!open.empty()) {
      const sf::Json& node = *open.back();
      open.pop_back();
      if (node.is_object() && node.contains("fields") && node["fields"].is_object()) {
        const std::string type = node.value("type", "");
        const sf::Json& fields = node["fields"];
        if ((type == "Image" || type == "Text") && fields.contains("color")) colour(fields["color"]);
        if (type == "GameManager") {
          for (const sf::Json& each : fields["bgColors"]) colour(each);
        }
        if (type == "DamageIndicator") {
          for (const sf::Json& each : fields["colors"]) colour(each["color"]);
        }
        if (type == "Text") {
          for (const char* field : {"fontSize", "resizeTextMinSize", "resizeTextMaxSize"}) {
            if (!fields.contains(field)) continue;
            const sf::Json& size = fields[field];
            ASSERT_TRUE(size.is_string()) << field << " given as a number: " << size.dump();
            EXPECT_NE(palette->FindSize(size.get<std::string>()), nullptr) << size.dump();
            ++sizes;
          }
        }
      }
      if (node.is_structured()) {
        for (const sf::Json& child : node) open.push_back(&child);
      }
    }
  }
  // The scan reached the files that hold them (a moved folder would pass with nothing looked at).
  for (const char* path : {"Scenes/Game.json", "Scenes/Boot.json", "UI/Alert Panel.json",
                           "Merge/Cell.json", "Merge/Board.json", "Merge/Pieces/Type 8.json",
                           "World/Floating Numbers.json"}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), path), seen.end()) << path;
  }
  EXPECT_GT(sizes, 50);
}

// A text size named in content takes the scale's size when the file is read; an unknown name is
// reported with its JSON path and keeps the text's own size.
TEST_F(PaletteTest, ANamedTextSizeReadsAsTheScalesAndAnUnknownNameIsReported) {
  Write("UI/Palette.json", R"({"kind": "settings", "type": "Palette", "fields": {
      "colors": [{"name": "Dim", "color": [0, 0, 0, 0.6]}],
      "sizes": [{"name": "Body", "size": 36}, {"name": "Smallest", "size": 10}]}})");
  Write("Panels/Label.json", R"({"kind": "template", "root": {"name": "Label", "components": [
      {"type": "RectTransform"},
      {"type": "Text", "fields": {"fontSize": "Body", "resizeTextForBestFit": true,
                                  "resizeTextMinSize": "Smallest", "resizeTextMaxSize": "Bod"}}]}})");
  const std::filesystem::path previous = sf::Resources::Root();
  sf::Resources::SetRoot(folder);
  sf::Text* text = nullptr;
  {
    sf::LogCapture log;
    sf::ObjectTemplate* made = engine.resources.Load<sf::ObjectTemplate>("Panels/Label");
    ASSERT_NE(made, nullptr);
    text = made->Instantiate()->GetComponent<sf::Text>();
  }
  const std::vector<std::string> problems = sf::AssetChecker::CheckFolder(engine, folder, "Panels");
  sf::Resources::SetRoot(previous);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->fontSize, 36);
  EXPECT_EQ(text->resizeTextMinSize, 10);
  EXPECT_EQ(text->resizeTextMaxSize, 40) << "an unknown name keeps the text's own size";
  const std::string file = folder.filename().string() + "/Panels/Label.json";
  EXPECT_EQ(problems, (std::vector<std::string>{
                          file + ": /root/components/1/fields/resizeTextMaxSize: expected a text "
                                 "size: an integer or the name of a size of the type scale, got "
                                 "the text \"Bod\"",
                      }));
}

}  // namespace
}  // namespace stickfall::test
