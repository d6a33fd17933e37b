// The inspector's model on a small scene of its own: edits reach the live component through the
// reflection (ranges included), and "Save to content" writes exactly the edited values into the
// file each object came from, so the file's diff is the edit.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/inspector/InspectorModel.h"
#include "engine/assets/AssetWatcher.h"
#include "engine/assets/ContentLayout.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/EngineComponentFields.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/SceneList.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/framework/GameContent.h"
#include "game/framework/GameSession.h"
#include "game/shooting/Pistol.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Recorder.h"
#include "tests/support/ShippedContentCopy.h"

namespace stickfall::test {
namespace {

namespace fs = std::filesystem;
using sf::Json;

// One scene: an object of its own and an instance of a template; the template has a child.
const char* kScene = R"({"kind": "scene", "objects": [
  {"name": "Sparks", "components": [
    {"type": "ParticleSystem", "fields": {"emissionRate": 10, "startColor": [1, 0.5, 0, 1]}},
    {"type": "Text", "fields": {"text": "hello", "resizeTextForBestFit": false}}]},
  {"instance": "Props/Lamp", "position": [1, 0, 0]}]})";
const char* kLamp = R"({"kind": "template", "root": {"name": "Lamp", "children": [
  {"name": "Bulb", "components": [{"type": "ParticleSystem", "fields": {"emissionRate": 5}}]}]}})";

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of `before` and `after` between their common start and their common end: what a
// diff of the two would show.
struct Diff {
  std::vector<std::string> removed;
  std::vector<std::string> added;
};
Diff DiffOf(const std::string& before, const std::string& after) {
  const std::vector<std::string> a = Lines(before);
  const std::vector<std::string> b = Lines(after);
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  Diff diff;
  diff.removed.assign(a.begin() + head, a.end() - tail);
  diff.added.assign(b.begin() + head, b.end() - tail);
  return diff;
}

// A palette for scenes that name its entries.
const char* kPalette = R"({"kind": "settings", "type": "Palette", "fields": {
  "colors": [{"name": "Go Green", "color": [0.2, 0.7, 0.3, 1]}, {"name": "Dim", "color": [0, 0, 0, 0.6]}],
  "sizes": [{"name": "Body", "size": 28}]}})";

class InspectorModelTest : public ::testing::Test, public sf::test::EngineFixture {
 protected:
  InspectorModelTest() : InspectorModelTest(kScene, false) {}
  // `game`: the game's content types and the palette above, for scenes that use them.
  InspectorModelTest(const char* scene, bool game) {
    folder = fs::temp_directory_path() / ("stickfall_inspector_" + std::to_string(getpid()));
    fs::remove_all(folder);
    Write("Scenes", R"({"kind": "scenes", "scenes": [{"index": 0, "name": "Test",
                        "scene": "Scenes/Test"}]})");
    Write("Scenes/Test", scene);
    Write("Props/Lamp", kLamp);
    if (game) Write("UI/Palette", kPalette);
    sf::Resources::SetRoot(folder);
    if (game) {
      RegisterGameContent();
    } else {
      sf::RegisterEngineComponents();
    }
    watcher = std::make_unique<sf::AssetWatcher>(engine);
    sf::SceneList::Register(engine.scenes);
    engine.scenes.LoadScene(0);
    Frames(1);
  }
  ~InspectorModelTest() override {
    engine.scenes.UnloadAll();
    engine.FlushDestroys();
    watcher.reset();
    sf::Resources::SetRoot({});
    fs::remove_all(folder);
  }
  // Content files are written in the compact layout, as `stickfall assets format` leaves them.
  void Write(const std::string& resource, const char* text) {
    const fs::path file = folder / (resource + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << sf::ContentLayout::Write(Json::parse(text));
  }
  fs::path FileOf(const std::string& resource) { return folder / (resource + ".json"); }
  sf::SceneObject& Find(const std::string& path) {
    sf::SceneObject* object = engine.scenes.activeScene().Find(path);
    if (object == nullptr) throw std::runtime_error("no " + path);
    return *object;
  }
  // Selects the object and edits one field of its first component of that type.
  bool Edit(const std::string& path, const std::string& type, const std::string& field,
            const Json& value, std::string& problem) {
    model.Select(&Find(path));
    for (const InspectorModel::ComponentEntry& entry : model.Components()) {
      if (entry.typeName != type) continue;
      return model.SetField(entry, *entry.content->record->Field(field), value, problem);
    }
    problem = "no " + type;
    return false;
  }
  void Edit(const std::string& path, const std::string& type, const std::string& field,
            const Json& value) {
    std::string problem;
    ASSERT_TRUE(Edit(path, type, field, value, problem)) << problem;
  }

  fs::path folder;
  std::unique_ptr<sf::AssetWatcher> watcher;
  InspectorModel model{engine};
};

TEST_F(InspectorModelTest, SavingAnEditedFieldChangesThatOneLineOfTheObjectsFile) {
  const std::string scene = ReadText(FileOf("Scenes/Test"));
  const std::string lamp = ReadText(FileOf("Props/Lamp"));
  Edit("Sparks", "ParticleSystem", "emissionRate", 25.5);
  // The live component has the value at once.
  EXPECT_EQ(Find("Sparks").GetComponent<sf::ParticleSystem>()->emissionRate, 25.5f);
  EXPECT_EQ(model.editCount(), 1u);

  const InspectorModel::SaveReport report = model.SaveToContent();
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  EXPECT_EQ(report.files, std::vector<std::string>{"Scenes/Test"});
  const Diff diff = DiffOf(scene, ReadText(FileOf("Scenes/Test")));
  ASSERT_EQ(diff.removed.size(), 1u);
  ASSERT_EQ(diff.added.size(), 1u);
  EXPECT_NE(diff.removed[0].find("\"emissionRate\": 10"), std::string::npos) << diff.removed[0];
  EXPECT_NE(diff.added[0].find("\"emissionRate\": 25.5"), std::string::npos) << diff.added[0];
  EXPECT_EQ(ReadText(FileOf("Props/Lamp")), lamp);
  EXPECT_EQ(model.editCount(), 0u);
  // Saving again with nothing edited writes nothing.
  EXPECT_TRUE(model.SaveToContent().files.empty());
}

// Each edit goes to the file that describes the value: component fields of an instance to its
// template, an instance's placement to the instancing file, and the file's own shape is kept (a
// colour written as a list stays a list).
TEST_F(InspectorModelTest, EachEditIsWrittenWhereTheFileHoldsIt) {
  struct Case {
    const char* object;
    const char* field;  // empty: the placement
    Json value;
    const char* resource;
    const char* removed;  // in the line as it was
    const char* added;    // in the line as it is
  };
  const Case cases[] = {
      {"Lamp/Bulb", "emissionRate", 7, "Props/Lamp", "\"emissionRate\": 5}",
       "\"emissionRate\": 7}"},
      {"Lamp", "", Json(), "Scenes/Test", "{\"instance\": \"Props/Lamp\", \"position\": [1, 0, 0]}",
       "{\"instance\": \"Props/Lamp\", \"position\": [2, 0.5, 0]}"},
      {"Sparks", "startColor", Json{{"r", 0}, {"g", 0.25}, {"b", 1}, {"a", 1}}, "Scenes/Test",
       "\"startColor\": [1, 0.5, 0, 1]", "\"startColor\": [0, 0.25, 1, 1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " " + c.field);
    const std::string before = ReadText(FileOf(c.resource));
    if (std::string(c.field).empty()) {
      model.SetLocalPosition(Find(c.object), {2, 0.5f, 0});
    } else {
      Edit(c.object, "ParticleSystem", c.field, c.value);
    }
    const InspectorModel::SaveReport report = model.SaveToContent();
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_EQ(report.files, std::vector<std::string>{c.resource});
    const Diff diff = DiffOf(before, ReadText(FileOf(c.resource)));
    ASSERT_EQ(diff.removed.size(), 1u);
    ASSERT_EQ(diff.added.size(), 1u);
    EXPECT_NE(diff.removed[0].find(c.removed), std::string::npos) << diff.removed[0];
    EXPECT_NE(diff.added[0].find(c.added), std::string::npos) << diff.added[0];
  }
}

// The saved file reaches the running game as a designer's save would: a copy of the template
// that the game made at run time, never touched in the inspector, takes the new value.
TEST_F(InspectorModelTest, ASavedTemplateReachesItsOtherLiveCopies) {
  sf::ObjectTemplate* lamp = engine.resources.Load<sf::ObjectTemplate>("Props/Lamp");
  ASSERT_NE(lamp, nullptr);
  sf::SceneObject* spawned = lamp->Instantiate();
  spawned->name = "Spawned Lamp";
  Frames(1);
  Edit("Lamp/Bulb", "ParticleSystem", "emissionRate", 42);
  EXPECT_EQ(Find("Spawned Lamp/Bulb").GetComponent<sf::ParticleSystem>()->emissionRate, 5.0f);
  ASSERT_EQ(model.SaveToContent().files, std::vector<std::string>{"Props/Lamp"});
  EXPECT_EQ(Find("Spawned Lamp/Bulb").GetComponent<sf::ParticleSystem>()->emissionRate, 42.0f);

  // The copy the game made is traced to its template too: its field edit lands there...
  Edit("Spawned Lamp/Bulb", "ParticleSystem", "emissionRate", 43);
  EXPECT_EQ(model.SaveToContent().files, std::vector<std::string>{"Props/Lamp"});
  // ...but no file places it, so its placement cannot be saved and the edit stays.
  model.SetLocalPosition(*spawned, {0, 3, 0});
  const InspectorModel::SaveReport report = model.SaveToContent();
  EXPECT_TRUE(report.files.empty());
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find("no file places it"), std::string::npos) << report.problems[0];
  EXPECT_EQ(model.editCount(), 1u);
}

TEST_F(InspectorModelTest, WhatCannotBeSavedIsSaidAndNothingIsWritten) {
  const std::string scene = ReadText(FileOf("Scenes/Test"));
  // An object the game made, and a component the game added to a content object.
  sf::SceneObject* made = engine.CreateObject("Made By Code");
  made->AddComponent<sf::ParticleSystem>();
  Find("Sparks").AddComponent<sf::ParticleSystem>();
  Frames(1);
  Edit("Made By Code", "ParticleSystem", "emissionRate", 3);
  model.Select(&Find("Sparks"));
  std::vector<InspectorModel::ComponentEntry> entries = model.Components();
  std::string problem;
  ASSERT_TRUE(model.SetField(entries.back(), *entries.back().content->record->Field("emissionRate"),
                             4, problem));
  const InspectorModel::SaveReport report = model.SaveToContent();
  EXPECT_TRUE(report.files.empty());
  ASSERT_EQ(report.problems.size(), 2u);
  EXPECT_NE(report.problems[0].find("not in a content file"), std::string::npos);
  EXPECT_NE(report.problems[1].find("the game added this ParticleSystem"), std::string::npos);
  EXPECT_EQ(ReadText(FileOf("Scenes/Test")), scene);
}

// Edits go through the loader's own rules: a Range clamps, a value of the wrong kind is refused
// and leaves the field as it was; HideUnless hides a field while its truth field says so.
TEST_F(InspectorModelTest, EditsFollowTheFieldsRules) {
  std::string problem;
  EXPECT_TRUE(Edit("Sparks", "ParticleSystem", "maxParticles", 20000, problem));
  EXPECT_EQ(Find("Sparks").GetComponent<sf::ParticleSystem>()->maxParticles, 10000);
  EXPECT_FALSE(Edit("Sparks", "ParticleSystem", "maxParticles", "many", problem));
  EXPECT_NE(problem.find("expected an integer"), std::string::npos) << problem;
  EXPECT_EQ(Find("Sparks").GetComponent<sf::ParticleSystem>()->maxParticles, 10000);

  model.Select(&Find("Sparks"));
  const InspectorModel::ComponentEntry text = model.Components()[1];
  const sf::RecordType& record = *text.content->record;
  const sf::FieldInfo& minSize = *record.Field("resizeTextMinSize");
  EXPECT_FALSE(InspectorModel::Shown(record, minSize, text.record));
  ASSERT_TRUE(model.SetField(text, *record.Field("resizeTextForBestFit"), true, problem));
  EXPECT_TRUE(InspectorModel::Shown(record, minSize, text.record));
  EXPECT_FALSE(InspectorModel::Editable(*record.Field("font")));
}

// A colour or text size the file gives by its palette name keeps the name through a save while
// its value is still that entry's, even where the save writes the whole list around it; a value
// edited to other numbers is written as those numbers.
const char* kNamedScene = R"({"kind": "scene", "objects": [{"name": "Label", "components": [
  {"type": "Text", "fields": {"text": "hello", "color": "Go Green", "fontSize": "Body"}},
  {"type": "UIGradientScript", "fields": {"gradient": {"colorKeys": [
    {"time": 0, "color": "Go Green"}, {"time": 1, "color": "Dim"}]}}}]}]})";

class InspectorPaletteTest : public InspectorModelTest {
 protected:
  InspectorPaletteTest() : InspectorModelTest(kNamedScene, true) {}
};

TEST_F(InspectorPaletteTest, PaletteNamesSurviveASaveWhileTheirValueIsUnchanged) {
  struct Step {
    const char* type;
    const char* field;
    const char* within;  // where in the field's value the edit goes ("" for the whole value)
    Json value;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;  // edits made before one save
    std::vector<std::pair<const char*, Json>> expected;  // file pointers and their values after
  };
  const char* text = "/objects/0/components/0/fields/";
  const char* keys = "/objects/0/components/1/fields/gradient/colorKeys/";
  const auto at = [](const char* base, const char* rest) { return std::string(base) + rest; };
  const Json red = Json::array({1, 0, 0, 1});
  const Case cases[] = {
      {"another field of the same component",
       {{"Text", "text", "", "bye"}},
       {{"text", "bye"}, {"color", "Go Green"}, {"fontSize", "Body"}}},
      {"one member of a list written whole",
       {{"UIGradientScript", "gradient", "/colorKeys/1/time", 0.5}},
       {{"1/time", 0.5}, {"0/color", "Go Green"}, {"1/color", "Dim"}, {"color", "Go Green"}}},
      {"edited away and back to the palette's value",
       {{"Text", "color", "", red},
        {"Text", "color", "", Json::array({0.2, 0.7, 0.3, 1})},
        {"Text", "fontSize", "", 40},
        {"Text", "fontSize", "", 28}},
       {{"color", "Go Green"}, {"fontSize", "Body"}}},
      {"edited to other numbers",
       {{"Text", "color", "", red}, {"Text", "fontSize", "", 40}},
       {{"color", Json{{"r", 1}, {"g", 0}, {"b", 0}, {"a", 1}}}, {"fontSize", 40},
        {"0/color", "Go Green"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Step& step : c.steps) {
      model.Select(&Find("Label"));
      for (const InspectorModel::ComponentEntry& entry : model.Components()) {
        if (entry.typeName != step.type) continue;
        const sf::FieldInfo& field = *entry.content->record->Field(step.field);
        Json value = InspectorModel::ValueOf(field, entry.record);
        value[Json::json_pointer(step.within)] = step.value;
        std::string problem;
        EXPECT_TRUE(model.SetField(entry, field, value, problem)) << problem;
      }
    }
    const InspectorModel::SaveReport report = model.SaveToContent();
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    const Json file = Json::parse(ReadText(FileOf("Scenes/Test")));
    for (const auto& [pointer, value] : c.expected) {
      // Pointers into the gradient's keys start with their index; the rest are the text's.
      const std::string full = at(std::isdigit(pointer[0]) ? keys : text, pointer);
      ASSERT_TRUE(file.contains(Json::json_pointer(full))) << full;
      EXPECT_EQ(file[Json::json_pointer(full)], value) << full;
    }
  }
}

// The designer's case on the shipped content: a weapon's fire interval tuned while the game runs
// takes effect at once, and the save is the one changed line of the player rig's template.
class InspectorOnTheGame : public ::testing::Test, public GameFixture {
 protected:
  InspectorOnTheGame() {
    engine.resources.Forget<SettingsData>("SettingsData");  // the shipped settings file
    GameSessionOptions options;
    options.watchContent = true;
    session = std::make_unique<GameSession>(engine, options);
  }
  ~InspectorOnTheGame() override { session.reset(); }
  ShippedContentCopy content{"inspector_game"};
  const fs::path& folder = content.folder;
  std::unique_ptr<GameSession> session;
};

TEST_F(InspectorOnTheGame, AWeaponsFireIntervalIsTunedLiveAndSavedAsOneLine) {
  ASSERT_TRUE(session->Start());
  Seconds(3);
  ASSERT_EQ(ActiveScene(), 1);
  const fs::path rig = folder / "assets/Shooting/Player Rig.json";
  const fs::path scene = folder / "assets/Scenes/Game.json";
  const std::string rigBefore = ReadText(rig);
  const std::string sceneBefore = ReadText(scene);

  InspectorModel model(engine);
  sf::SceneObject* pistol =
      engine.scenes.activeScene().Find("Shooting/Vehicle/Player/Weapons/Type 1 Pistol");
  ASSERT_NE(pistol, nullptr);
  model.Select(pistol);
  bool edited = false;
  for (const InspectorModel::ComponentEntry& entry : model.Components()) {
    if (entry.typeName != "Pistol") continue;
    std::string problem;
    edited = model.SetField(entry, *entry.content->record->Field("intervalTime"), 0.3, problem);
    EXPECT_EQ(problem, "");
  }
  ASSERT_TRUE(edited);
  EXPECT_EQ(pistol->GetComponent<Pistol>()->intervalTime, 0.3f);

  const InspectorModel::SaveReport report = model.SaveToContent();
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  EXPECT_EQ(report.files, std::vector<std::string>{"Shooting/Player Rig"});
  const Diff diff = DiffOf(rigBefore, ReadText(rig));
  ASSERT_EQ(diff.removed.size(), 1u);
  ASSERT_EQ(diff.added.size(), 1u);
  EXPECT_NE(diff.removed[0].find("\"intervalTime\": 0.5,"), std::string::npos) << diff.removed[0];
  EXPECT_NE(diff.added[0].find("\"intervalTime\": 0.3,"), std::string::npos) << diff.added[0];
  EXPECT_EQ(ReadText(scene), sceneBefore);
  // The reload that follows keeps the tuned value, and the game plays on.
  Seconds(1);
  EXPECT_EQ(pistol->GetComponent<Pistol>()->intervalTime, 0.3f);
}

}  // namespace
}  // namespace stickfall::test
