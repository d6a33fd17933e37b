/*
 * Checks what happens to loaded assets, live copies and an open scene when their files are edited
 * while the program runs. A test loads something, changes some values as play would, rewrites the
 * file with Edit and polls the watcher. The rule behind most expectations is that an edit is
 * compared with the file as it was last read, and only values that differ between the two are
 * applied. The edits counter on Tuning and Counter shows whether an object was told of a change.
 */
#include "tests/engine/assets/ContentFixture.h"

#include "engine/assets/AssetWatcher.h"
#include "engine/assets/SceneList.h"

namespace sf::test {
namespace {

class Reloading : public ContentTest {
 protected:
  Reloading() {
    Write("Tuning.json", R"({"kind": "settings", "type": "Tuning",
      "fields": {"speed": 2, "releaseSettings": {"count": 1}}})");
  }
  // The watcher refers to the engine of the base fixture, which is built before it and destroyed
  // after it.
  AssetWatcher watcher{engine};
};

TEST_F(Reloading, AnEditedSettingsAssetReloadsInPlaceAndRunsOnEdited) {
  Tuning* tuning = engine.resources.Load<Tuning>("Tuning");
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(watcher.Poll(), 0);

  Edit("Tuning.json", R"({"kind": "settings", "type": "Tuning",
      "fields": {"speed": 5, "releaseSettings": {"count": 3}}})");
  EXPECT_EQ(watcher.Poll(), 1);
  EXPECT_EQ(engine.resources.Load<Tuning>("Tuning"), tuning);  // same asset, new values
  EXPECT_EQ(tuning->speed, 5.0f);
  // The file calls this group "releaseSettings" while the member is named release.
  EXPECT_EQ(tuning->release.count, 3);
  EXPECT_EQ(tuning->edits, 1);
  EXPECT_EQ(watcher.Poll(), 0);

  // A broken save is reported and changes nothing; the next good one applies.
  LogCapture log;
  Edit("Tuning.json", R"({"kind": "settings", "type": "Tuning", "fields": {"speed": })");
  // Poll counts changed files that it picked up, not edits that were applied: the broken save
  // still gives 1, and only tuning->edits shows that nothing was taken over.
  EXPECT_EQ(watcher.Poll(), 1);
  // Column 60 is the closing brace that stands where the value of "speed" should begin.
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           root.filename().string() + "/Tuning.json: /fields/speed: line 1, column 60: malformed "
                                                      "JSON: syntax error while parsing value - "
                                                      "unexpected '}'; expected '[', '{', or a literal"))
      << log.Lines().front().text;
  EXPECT_EQ(tuning->edits, 1);
  EXPECT_EQ(tuning->speed, 5.0f);
}

TEST_F(Reloading, TheWatcherPollsOnItsOwnEveryFewFrames) {
  watcher.pollEveryFrames = 3;
  Tuning* tuning = engine.resources.Load<Tuning>("Tuning");
  Edit("Tuning.json", R"({"kind": "settings", "type": "Tuning", "fields": {"speed": 7}})");
  // With a setting of 3, two frames pass without a poll and the third makes one, with no call to
  // Poll here.
  Frames(2);
  EXPECT_EQ(tuning->edits, 0);
  Frames(1);
  EXPECT_EQ(tuning->edits, 1);
  EXPECT_EQ(tuning->speed, 7.0f);
}

TEST_F(Reloading, FreedAssetsAreNoLongerWatched) {
  engine.resources.Load<Tuning>("Tuning");
  EXPECT_EQ(watcher.watchedCount(), 1u);
  // Clearing frees the asset, so the watcher must forget it as well; the edit below then finds
  // nothing to reload.
  engine.resources.Clear();
  EXPECT_EQ(watcher.watchedCount(), 0u);
  Edit("Tuning.json", R"({"kind": "settings", "type": "Tuning", "fields": {"speed": 7}})");
  EXPECT_EQ(watcher.Poll(), 0);
}

TEST_F(Reloading, AnEditedTemplateUpdatesLiveCopiesAndLaterCopiesGetItsNewShape) {
  // The target "." is the object that holds the Kitchen, so each copy's event must reach its own
  // Counter.
  const std::string fire = R"({"type": "Kitchen", "fields": {"onFire": [
      {"target": ".", "method": "Counter.Ping"}]}})";
  Write("Templates/Box.json", R"({"kind": "template", "root": {"name": "Box",
      "components": [{"type": "Counter", "fields": {"hits": 1}}, )" + fire + "]}}");
  ObjectTemplate* box = LoadTemplate("Templates/Box");
  SceneObject* live = box->Instantiate();
  live->GetComponent<Counter>()->said = "kept";
  live->GetComponent<Kitchen>()->onFire.Add([] {});  // added by code, not by content

  Edit("Templates/Box.json", R"({"kind": "template", "root": {"name": "Box",
      "components": [{"type": "Counter", "fields": {"hits": 8}}, )" + fire + R"(],
      "children": [{"name": "Lid"}]}})");
  EXPECT_EQ(watcher.Poll(), 1);
  auto* counter = live->GetComponent<Counter>();
  EXPECT_EQ(counter->hits, 8);
  EXPECT_EQ(counter->edits, 1);
  EXPECT_EQ(counter->said, "kept");               // only the file's fields change
  EXPECT_EQ(live->transform().childCount(), 0u);  // a live copy keeps its shape
  // One listener comes from the file and one from the code above. A count of 1 would mean that the
  // reload lost one, and 3 that it bound the file's listener again.
  EXPECT_EQ(live->GetComponent<Kitchen>()->onFire.Count(), 2u);  // nothing dropped or doubled

  SceneObject* later = box->Instantiate();
  EXPECT_NE(later->transform().Find("Lid"), nullptr);
  later->GetComponent<Kitchen>()->onFire.Invoke();
  // The new copy starts with the edited 8 and the ping adds one, making 9.
  EXPECT_EQ(later->GetComponent<Counter>()->hits, 9);  // the rebuilt template's binding, to itself
}

TEST_F(Reloading, AnEditedSceneChangesOnlyWhatTheEditChanged) {
  Write("Scenes.json", R"({"kind": "scenes", "scenes": [{"index": 0, "name": "Yard", "scene": "Yard"}]})");
  // Only the second Counter's hits and the Kitchen's text vary; the first Counter's 1 and the
  // Kitchen's 3 are the same in each version.
  const auto yard = [](int hits, const std::string& text) {
    return R"({"kind": "scene", "objects": [{"name": "Post", "children": [
      {"name": "Sign", "components": [{"type": "Counter", "fields": {"hits": 1}},
        {"type": "Counter", "fields": {"hits": )" + std::to_string(hits) + R"(}},
        {"type": "Kitchen", "fields": {"whole": 3, "text": ")" + text + R"("}}]}]}]})";
  };
  Write("Yard.json", yard(2, "a"));
  ASSERT_TRUE(SceneList::Register(engine.scenes));
  engine.scenes.LoadScene(0);
  Frames(1);
  SceneObject* sign = engine.scenes.activeScene().Find("Post/Sign");
  std::vector<Counter*> counters;
  sign->GetComponents(counters);
  ASSERT_EQ(counters.size(), 2u);
  auto* kitchen = sign->GetComponent<Kitchen>();
  // Play changes values that the file also sets.
  counters[0]->hits = 40;
  counters[1]->hits = 50;
  kitchen->whole = 60;

  // Only the second Counter's hits differ between the two files, 2 against 6, so the file wins
  // there over play's 50.
  Edit("Yard.json", yard(6, "a"));
  EXPECT_EQ(watcher.Poll(), 1);
  EXPECT_EQ(counters[1]->hits, 6);   // edited
  EXPECT_EQ(counters[0]->hits, 40);  // not edited: play's value stays
  EXPECT_EQ(kitchen->whole, 60);
  EXPECT_EQ(counters[0]->edits, 0);  // only the edited component hears of it
  EXPECT_EQ(counters[1]->edits, 1);

  // The next edit is compared with the last one, not with the file the scene was built from.
  counters[1]->hits = 70;
  // The hits are 6 in this file and in the one before, so play's 70 stays. Measured against the
  // first file, 6 would differ from 2 and overwrite it.
  Edit("Yard.json", yard(6, "b"));
  EXPECT_EQ(watcher.Poll(), 1);
  EXPECT_EQ(kitchen->text, "b");
  EXPECT_EQ(kitchen->whole, 60);
  EXPECT_EQ(counters[1]->hits, 70);
  EXPECT_EQ(counters[1]->edits, 1);
}

TEST_F(Reloading, AnEditedSettingsGroupKeepsTheValuesOfThatGroupTheEditLeftAlone) {
  Tuning* tuning = engine.resources.Load<Tuning>("Tuning");
  ASSERT_NE(tuning, nullptr);
  tuning->speed = 9;
  tuning->release.flag = true;

  // Against the fixture's file only the count changes, from 1 to 4. The speed is 2 in both, so 9
  // stays, and the flag, which neither file names, survives although its group was edited.
  Edit("Tuning.json", R"({"kind": "settings", "type": "Tuning",
      "fields": {"speed": 2, "releaseSettings": {"count": 4}}})");
  EXPECT_EQ(watcher.Poll(), 1);
  EXPECT_EQ(tuning->release.count, 4);
  EXPECT_TRUE(tuning->release.flag);
  EXPECT_EQ(tuning->speed, 9.0f);
  EXPECT_EQ(tuning->edits, 1);

  // Saved again with the same values, laid out differently: nothing was edited.
  Edit("Tuning.json", R"({"kind": "settings", "type": "Tuning", "fields": {
      "speed": 2,
      "releaseSettings": {"count": 4}}})");
  // The file did change on disk and is counted, but its values are equal to the last ones, so
  // edits stays at 1.
  EXPECT_EQ(watcher.Poll(), 1);
  EXPECT_EQ(tuning->edits, 1);
}

}  // namespace
}  // namespace sf::test
