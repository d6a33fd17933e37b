/*
 * Runs AssetChecker over scratch asset folders and mostly compares the complete list of problems,
 * so a missing, extra or reordered line fails a test. The fixture's constructor points the
 * resource root at a new folder and writes Layers.json; a test adds its own files with Write and
 * then hands CheckFolder the engine and a folder. CheckFolder returns the problems as texts and
 * leaves its file count in the static lastFileCount, which has to be read before the next call. An
 * object check stays registered across calls until it is removed, so the test that adds one also
 * removes it.
 */
#include "tests/engine/assets/ContentFixture.h"

#include "engine/assets/AssetChecker.h"

namespace sf::test {
namespace {

class Checking : public ContentTest {};

// The files are written in mixed order while the expected list is sorted by path, so the order has
// to come from the checker and not from the order of creation.
TEST_F(Checking, ABrokenFolderGivesEveryProblemWithItsFileAndPathInFileOrder) {
  Write("Tuning.json", R"({"kind": "settings", "type": "Tuning", "fields": {"speed": "fast"}})");
  Write("Other.json", R"({"kind": "settings", "type": "Tunings"})");
  Write("Scenes.json", R"({"kind": "scenes", "scenes": [{"index": 0, "name": "A", "scene": "Gone"}]})");
  Write("Levels/Level 1.json", R"({"kind": "template", "root": {"name": "L",
      "components": [{"type": "Kitchen", "fields": {"spawn": "Levels/Level 9"}}]}})");
  // Sound on purpose: it adds to the file count but no line to the list.
  Write("Levels/Level 2.json", R"({"kind": "template", "root": {"name": "L"}})");
  Write("Yard.json", R"({"kind": "scene", "objects": [{"name": "A", "components": [
      {"type": "Kitchen", "fields": {"target": "B"}}]}]})");
  Write("Notes.json", R"({"title": "not content"})");
  // The path in this problem is just "/" because the parser fails at column 2, before any key has
  // been read.
  Write("Broken.json", "{");
  Write("Readme.txt", "not JSON, not checked");

  const std::vector<std::string> problems = AssetChecker::CheckFolder(engine, root);
  const std::string folder = root.filename().string() + "/";
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                folder + "Broken.json: /: line 1, column 2: malformed JSON: syntax error while "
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
  // Seven files with a problem each, plus the sound Level 2.json.
  EXPECT_EQ(AssetChecker::lastFileCount, 8u);  // Layers.json belongs to physics, Readme.txt to nobody
  // Nothing the check built stays behind.
  EXPECT_TRUE(engine.scenes.activeScene().GetRootObjects().empty());
}

// What stops the game from starting shows in the check, though each file is sound on its own.
TEST_F(Checking, AFolderTheGameCannotStartFromIsReported) {
  const std::string scene = R"({"kind": "scene", "objects": []})";
  // Left open: each case that uses it closes it with "]}", after an entry or, for the empty list,
  // straight away.
  const std::string list = R"({"kind": "scenes", "scenes": [)";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string problem;
  };
  // A missing or empty list and a list without index 0 are reported against Scenes.json as a whole
  // or its list, even when no such file exists; a bad entry is reported at that entry's own path.
  const std::vector<Case> cases = {
      {"no scene list", {{"Scenes/A.json", scene}},
       "Scenes.json: /: no scene list: the game has no scene to start"},
      {"an empty scene list", {{"Scenes.json", list + "]}"}},
       "Scenes.json: /scenes: the scene list is empty: the game has no scene to start"},
      {"no scene at index 0",
       {{"Scenes.json", list + R"({"index": 1, "name": "A", "scene": "Scenes/A"}]})"},
        {"Scenes/A.json", scene}},
       "Scenes.json: /scenes: no scene has build index 0: the game starts with it"},
      {"an entry naming a template",
       {{"Scenes.json", list + R"({"index": 0, "name": "A", "scene": "Scenes/A"}]})"},
        {"Scenes/A.json", R"({"kind": "template", "root": {"name": "A"}})"}},
       "Scenes.json: /scenes/0/scene: expected the resource path of a scene file, \"Scenes/A\" "
       "is a template file"},
      {"an entry naming no file",
       {{"Scenes.json", list + R"({"index": 0, "name": "A", "scene": "Scenes/B"}]})"},
        {"Scenes/A.json", scene}},
       "Scenes.json: /scenes/0/scene: expected the resource path of a scene file, nothing is at "
       "\"Scenes/B\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder per case (start0, start1 and so on) keeps the files of one case out of the next
    // one's check.
    const std::string folder = "start" + std::to_string(n++);
    for (const auto& [name, text] : c.files) Write(folder + "/" + name, text);
    // The checked folder serves as the base for resource paths here: "Scenes/A" is found as
    // start3/Scenes/A.json, though the fixture set the resource root one level higher.
    const std::vector<std::string> problems = AssetChecker::CheckFolder(engine, root / folder);
    EXPECT_EQ(problems, std::vector<std::string>{folder + "/" + c.problem});
  }
}

// The game's own files name game types, which only the game registers; its tests check those.
TEST_F(Checking, TheShippedSamplesPass) {
  // Has to come before Root() is read, or the check would run over the fixture's scratch folder.
  Resources::SetRoot({});
  const std::filesystem::path shipped = Resources::Root();
  // The third argument limits the check to a subfolder. With it no scene list is demanded, as the
  // "." call in the last test shows: that folder has no Scenes.json and still passes.
  const std::vector<std::string> problems = AssetChecker::CheckFolder(engine, shipped, "Samples");
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(AssetChecker::lastFileCount, 2u);
}

// Sees every built template and scene with the file it came from, and names each root it met.
void NameRoots(std::span<SceneObject* const> roots, const Json& json, ContentReader& reader) {
  std::string names;
  for (const SceneObject* object : roots) names += (names.empty() ? "" : ", ") + object->name;
  // Moves the reader to the key that holds the roots, "root" in a template and "objects" in a
  // scene. It has to stay in scope until Fail, which reports at the reader's current path.
  auto at = reader.At(json.contains("root") ? "root" : "objects");
  reader.Fail("roots " + names);
}

TEST_F(Checking, ObjectChecksSeeEachBuiltTemplateAndSceneOnceWhileItsObjectsLive) {
  // Lid is a child, so it must not turn up among the root names.
  Write("Crate.json", R"({"kind": "template", "root": {"name": "Crate", "children": [{"name": "Lid"}]}})");
  Write("Yard.json", R"({"kind": "scene", "objects": [{"name": "A"}, {"instance": "Crate", "name": "B"}]})");
  // Builds no objects, so the object check must add no line for it.
  Write("Tuning.json", R"({"kind": "settings", "type": "Tuning"})");
  AssetChecker::AddObjectCheck(&NameRoots);
  AssetChecker::AddObjectCheck(&NameRoots);  // kept once
  const std::vector<std::string> problems = AssetChecker::CheckFolder(engine, root, ".");
  AssetChecker::RemoveObjectCheck(&NameRoots);
  const std::string folder = root.filename().string() + "/";
  // The instance of Crate shows up as B among the roots of Yard.json and causes no second line for
  // Crate.json. If the double registration counted, both lines would come twice.
  EXPECT_EQ(problems, (std::vector<std::string>{folder + "Crate.json: /root: roots Crate",
                                                folder + "Yard.json: /objects: roots A, B"}));
  EXPECT_TRUE(AssetChecker::CheckFolder(engine, root, ".").empty()) << "removed";
}

}  // namespace
}  // namespace sf::test
