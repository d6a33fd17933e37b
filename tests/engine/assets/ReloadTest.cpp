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
  EXPECT_EQ(tuning->release.count, 3);
  EXPECT_EQ(tuning->edits, 1);
  EXPECT_EQ(watcher.Poll(), 0);

  // A broken save is reported and changes nothing; the next good one applies.
  LogCapture log;
  Edit("Tuning.json", R"({"kind": "settings", "type": "Tuning", "fields": {"speed": })");
  EXPECT_EQ(watcher.Poll(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           root.filename().string() + "/Tuning.json: line 1, column 60: malformed "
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
  Frames(2);
  EXPECT_EQ(tuning->edits, 0);
  Frames(1);
  EXPECT_EQ(tuning->edits, 1);
  EXPECT_EQ(tuning->speed, 7.0f);
}

TEST_F(Reloading, FreedAssetsAreNoLongerWatched) {
  engine.resources.Load<Tuning>("Tuning");
  EXPECT_EQ(watcher.watchedCount(), 1u);
  engine.resources.Clear();
  EXPECT_EQ(watcher.watchedCount(), 0u);
  Edit("Tuning.json", R"({"kind": "settings", "type": "Tuning", "fields": {"speed": 7}})");
  EXPECT_EQ(watcher.Poll(), 0);
}

TEST_F(Reloading, AnEditedTemplateUpdatesLiveCopiesAndLaterCopiesGetItsNewShape) {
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
  EXPECT_EQ(live->GetComponent<Kitchen>()->onFire.Count(), 2u);  // nothing dropped or doubled

  SceneObject* later = box->Instantiate();
  EXPECT_NE(later->transform().Find("Lid"), nullptr);
  later->GetComponent<Kitchen>()->onFire.Invoke();
  EXPECT_EQ(later->GetComponent<Counter>()->hits, 9);  // the rebuilt template's binding, to itself
}

TEST_F(Reloading, AnEditedSceneUpdatesTheComponentsOfTheActiveScene) {
  Write("Scenes.json", R"({"kind": "scenes", "scenes": [{"index": 0, "name": "Yard", "scene": "Yard"}]})");
  Write("Yard.json", R"({"kind": "scene", "objects": [{"name": "Post", "children": [
      {"name": "Sign", "components": [{"type": "Counter"}, {"type": "Counter", "fields": {"hits": 2}}]}]}]})");
  ASSERT_TRUE(SceneList::Register(engine.scenes));
  engine.scenes.LoadScene(0);
  Frames(1);
  Edit("Yard.json", R"({"kind": "scene", "objects": [{"name": "Post", "children": [
      {"name": "Sign", "components": [{"type": "Counter"}, {"type": "Counter", "fields": {"hits": 6}}]}]}]})");
  EXPECT_EQ(watcher.Poll(), 1);
  std::vector<Counter*> counters;
  engine.scenes.activeScene().Find("Post/Sign")->GetComponents(counters);
  ASSERT_EQ(counters.size(), 2u);
  EXPECT_EQ(counters[0]->hits, 0);
  EXPECT_EQ(counters[1]->hits, 6);
  EXPECT_EQ(counters[0]->edits + counters[1]->edits, 2);
}

}  // namespace
}  // namespace sf::test
