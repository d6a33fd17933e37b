/*
 * Loads whole scenes from JSON content by build index and checks the objects that come out. The
 * fixture's constructor writes a scene list, two scenes and a template, and a test may overwrite
 * any of them before registering the list. Registration reads the list into the engine's scene
 * manager; loading by index and stepping a frame then builds the scene.
 */
#include "tests/engine/assets/ContentFixture.h"

#include "engine/assets/SceneList.h"

namespace sf::test {
namespace {

class Scenes : public ContentTest {
 protected:
  Scenes() {
    Write("Scenes.json", R"({"kind": "scenes", "scenes": [
      {"index": 0, "name": "Boot", "scene": "Scenes/Boot"},
      {"index": 1, "name": "Game", "scene": "Scenes/Game"}]})");
    Write("Scenes/Boot.json", R"({"kind": "scene", "objects": [{"name": "Initialize"}]})");
    Write("Templates/Crate.json", R"({"kind": "template", "root": {"name": "Crate",
      "components": [{"type": "Kitchen", "fields": {"target": "Lid"}}], "children": [{"name": "Lid"}]}})");
    // The manager refers across roots to a button that is built after it.
    Write("Scenes/Game.json", R"({"kind": "scene", "objects": [
      {"name": "Managers", "components": [{"type": "Kitchen", "fields": {
        "counter": "Canvas/Start", "onFire": [{"target": "Canvas/Start", "method": "Counter.Ping"}]}}]},
      {"name": "Canvas", "children": [{"name": "Start", "components": [{"type": "Counter", "fields": {"hits": 4}}]}]},
      {"instance": "Templates/Crate", "name": "Crate", "position": [0, 0, 5]},
      {"name": "Hidden", "active": false, "components": [{"type": "Counter"}]}]})");
  }
};

TEST_F(Scenes, AWholeSceneLoadsByBuildIndexWithItsReferencesAndTemplates) {
  ASSERT_TRUE(SceneList::Register(engine.scenes));
  engine.scenes.LoadScene(1);
  // LoadScene only asks for the scene. The switch happens as a frame runs, so activeScene() must
  // not be read before this step.
  Frames(1);
  Scene& scene = engine.scenes.activeScene();
  EXPECT_EQ(scene.name(), "Game");
  std::vector<std::string> roots;
  for (SceneObject* object : scene.GetRootObjects()) roots.push_back(object->name);
  // Roots keep the order of the file. The inactive Hidden is listed too, while Start is a child
  // and is not.
  EXPECT_EQ(roots, (std::vector<std::string>{"Managers", "Canvas", "Crate", "Hidden"}));

  auto* manager = scene.Find("Managers")->GetComponent<Kitchen>();
  auto* start = scene.Find("Canvas/Start")->GetComponent<Counter>();
  EXPECT_EQ(manager->counter.Get(), start);
  EXPECT_EQ(start->hitsAtCreate, 4);  // no hook ran before the fields were read
  manager->onFire.Invoke();
  // Start was loaded with 4 hits and the binding calls Ping once, so 4 + 1 = 5.
  EXPECT_EQ(start->hits, 5);

  SceneObject* crate = scene.Find("Crate");
  // The template's path "Lid" counts from the crate's own root, so it must resolve inside this
  // instance.
  EXPECT_EQ(crate->GetComponent<Kitchen>()->target.Get(), scene.Find("Crate/Lid"));
  EXPECT_EQ(crate->transform().position(), glm::vec3(0, 0, 5));
  EXPECT_TRUE(crate->activeInHierarchy());
  EXPECT_FALSE(scene.Find("Hidden")->activeSelf());
  // The object is inactive, so the create hook has not run and the counter still holds -1.
  EXPECT_EQ(scene.Find("Hidden")->GetComponent<Counter>()->hitsAtCreate, -1);

  engine.scenes.LoadScene(0);
  Frames(1);
  // Boot has one root; a larger count would mean that roots of Game outlived the switch.
  EXPECT_EQ(engine.scenes.activeScene().GetRootObjects().size(), 1u);
}

TEST_F(Scenes, ABrokenListRegistersWhatIsSoundAndSaysWhatIsNot) {
  Write("Scenes.json", R"({"kind": "scenes", "scenes": [
      {"index": 0, "name": "Boot", "scene": "Scenes/Boot"},
      {"index": 0, "name": "Again", "scene": "Scenes/Game"},
      {"index": 2, "name": "Short"}]})");
  LogCapture log;
  // One bad entry makes the result false, but the sound ones are still registered. Entry 1 repeats
  // index 0 and entry 2 has no "scene".
  EXPECT_FALSE(SceneList::Register(engine.scenes));
  EXPECT_TRUE(engine.scenes.IsRegistered(0));
  EXPECT_FALSE(engine.scenes.IsRegistered(2));
  const std::string file = root.filename().string() + "/Scenes.json: ";
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains(file + "/scenes/1/index: build index 0 is listed twice"));
  EXPECT_TRUE(log.Contains(file + "/scenes/2: expected {\"index\": a build index from 0, "
                                  "\"name\": text, \"scene\": resource path}, got an object"));
}

}  // namespace
}  // namespace sf::test
