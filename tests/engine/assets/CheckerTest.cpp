#include "tests/engine/assets/ContentFixture.h"

#include "engine/assets/AssetChecker.h"

namespace sf::test {
namespace {

class Checking : public ContentTest {};

TEST_F(Checking, ABrokenFolderGivesEveryProblemWithItsFileAndPathInFileOrder) {
  Write("Tuning.json", R"({"kind": "settings", "type": "Tuning", "fields": {"speed": "fast"}})");
  Write("Other.json", R"({"kind": "settings", "type": "Tunings"})");
  Write("Scenes.json", R"({"kind": "scenes", "scenes": [{"index": 0, "name": "A", "scene": "Gone"}]})");
  Write("Levels/Level 1.json", R"({"kind": "template", "root": {"name": "L",
      "components": [{"type": "Kitchen", "fields": {"spawn": "Levels/Level 9"}}]}})");
  Write("Levels/Level 2.json", R"({"kind": "template", "root": {"name": "L"}})");
  Write("Yard.json", R"({"kind": "scene", "objects": [{"name": "A", "components": [
      {"type": "Kitchen", "fields": {"target": "B"}}]}]})");
  Write("Notes.json", R"({"title": "not content"})");
  Write("Broken.json", "{");
  Write("Readme.txt", "not JSON, not checked");

  const std::vector<std::string> problems = AssetChecker::CheckFolder(engine, root);
  const std::string folder = root.filename().string() + "/";
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                folder + "Broken.json: line 1, column 2: malformed JSON: syntax error while "
                         "parsing object key - unexpected end of input; expected string literal",
                folder + "Levels/Level 1.json: /root/components/0/fields/spawn: expected the "
                         "resource path of a template, nothing loads from \"Levels/Level 9\"",
                folder + "Notes.json: /kind: expected \"kind\": one of \"settings\", "
                         "\"template\", \"scene\", \"scenes\", got null",
                folder + "Other.json: /type: expected a settings type: \"Tuning\", got the text "
                         "\"Tunings\"",
                folder + "Scenes.json: /scenes/0/scene: expected the resource path of a scene "
                         "file, nothing is at \"Gone\"",
                folder + "Tuning.json: /fields/speed: expected a number, got the text \"fast\"",
                folder + "Yard.json: /objects/0/components/0/fields/target: expected the path "
                         "of an object of this scene, nothing is at \"B\"",
            }));
  EXPECT_EQ(AssetChecker::lastFileCount, 8u);  // Layers.json belongs to physics, Readme.txt to nobody
  // Nothing the check built stays behind.
  EXPECT_TRUE(engine.scenes.activeScene().GetRootObjects().empty());
}

// The game's own files name game types, which only the game registers; its tests check those.
TEST_F(Checking, TheShippedSamplesPass) {
  Resources::SetRoot({});
  const std::filesystem::path shipped = Resources::Root();
  const std::vector<std::string> problems = AssetChecker::CheckFolder(engine, shipped, "Samples");
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(AssetChecker::lastFileCount, 2u);
}

}  // namespace
}  // namespace sf::test
