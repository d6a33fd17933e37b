/*
 * Checks object templates: prefabricated object trees read from JSON, kept in a scene of their own
 * and copied into play by Instantiate. The Gun template written by the fixture holds references
 * and event bindings between its own objects, and the tests follow these into each copy, where
 * they must lead to the copy's objects and not to the template's. Further tests cover edits to a
 * loaded template, templates nested in others, and the exact messages for files that cannot be
 * used.
 */
#include "tests/engine/assets/ContentFixture.h"

namespace sf::test {
namespace {

class Templates : public ContentTest {
 protected:
  // Paths in the fields count from the template's root, so "Barrel" is a child of Gun. "counter"
  // names an object as well, but it is resolved to the Counter component on that object.
  Templates() {
    Write("Templates/Gun.json", R"({"kind": "template", "root": {
      "name": "Gun", "layer": "Enemy", "tag": "Weapon", "position": [1, 2, 3],
      "components": [{"type": "Kitchen", "fields": {
        "target": "Barrel/Muzzle", "counter": "Barrel",
        "onFire": [{"target": "Barrel", "method": "Counter.Add", "argument": 3},
                   {"target": "Barrel", "method": "Counter.Say", "argument": "bang"},
                   {"target": "Barrel/Muzzle", "method": "SceneObject.SetActive", "argument": false}]}}],
      "children": [
        {"name": "Barrel", "components": [{"type": "Counter", "fields": {"hits": 10}}],
         "children": [{"name": "Muzzle", "position": [0, 0, 2]}]},
        {"name": "Spare", "active": false, "components": [{"type": "Counter", "enabled": false}]}]}})");
  }
};

TEST_F(Templates, CopiesOfANestedTemplatePointIntoThemselves) {
  ObjectTemplate* gun = LoadTemplate("Templates/Gun");
  ASSERT_NE(gun, nullptr);
  // The template lives in the engine's template scene, apart from the active one, so its
  // components stay idle.
  EXPECT_EQ(&gun->root()->scene(), &engine.scenes.templateScene());
  EXPECT_EQ(gun->root()->GetComponentInChildren<Counter>(true)->hitsAtCreate, -1);  // never ran

  SceneObject* first = gun->Instantiate();
  // glm::quat takes w first, so (1, 0, 0, 0) is the identity and leaves the copy unturned.
  SceneObject* second = gun->Instantiate({5, 0, 0}, glm::quat(1, 0, 0, 0));
  for (SceneObject* copy : {first, second}) {
    auto* kitchen = copy->GetComponent<Kitchen>();
    ASSERT_NE(kitchen, nullptr);
    // Both copies are compared with their own subtree; a reference left pointing at the template
    // or at the other copy would fail here.
    EXPECT_EQ(kitchen->target.Get(), &copy->transform().Find("Barrel/Muzzle")->gameObject());
    EXPECT_EQ(kitchen->counter.Get(), copy->transform().Find("Barrel")->gameObject().GetComponent<Counter>());
    // The component saw its loaded values when it was created.
    EXPECT_EQ(kitchen->counter->hitsAtCreate, 10);
  }
  // The file gives the layer by name, "Enemy", and the object holds its number, 1.
  EXPECT_EQ(first->layer, 1);
  EXPECT_EQ(first->tag, "Weapon");
  // Without arguments, Instantiate keeps the root position stored in the template.
  EXPECT_EQ(first->transform().position(), glm::vec3(1, 2, 3));
  // A position passed in replaces the stored (1, 2, 3) and is not added to it. Barrel has no
  // offset and Muzzle sits at (0, 0, 2), so the sum is (5, 0, 0) + (0, 0, 2) = (5, 0, 2).
  EXPECT_EQ(second->transform().Find("Barrel/Muzzle")->position(), glm::vec3(5, 0, 2));
  // Find on a transform reaches inactive children too, which is why Spare can be looked up here.
  SceneObject& spare = first->transform().Find("Spare")->gameObject();
  EXPECT_FALSE(spare.activeSelf());
  EXPECT_FALSE(spare.GetComponent<Counter>()->enabled());
}

TEST_F(Templates, EventBindingsCallTheirCopysOwnTargetWithTheArgument) {
  ObjectTemplate* gun = LoadTemplate("Templates/Gun");
  SceneObject* first = gun->Instantiate();
  SceneObject* second = gun->Instantiate();
  // One Invoke runs all three bindings of the first copy: Add with 3, Say with "bang" and
  // SetActive with false.
  first->GetComponent<Kitchen>()->onFire.Invoke();

  auto* fired = first->transform().Find("Barrel")->gameObject().GetComponent<Counter>();
  auto* idle = second->transform().Find("Barrel")->gameObject().GetComponent<Counter>();
  // 10 hits from the file plus the bound argument 3.
  EXPECT_EQ(fired->hits, 13);
  EXPECT_EQ(fired->said, "bang");
  EXPECT_FALSE(first->transform().Find("Barrel/Muzzle")->gameObject().activeSelf());
  EXPECT_EQ(idle->hits, 10);
  EXPECT_TRUE(second->transform().Find("Barrel/Muzzle")->gameObject().activeSelf());
  // The template's own binding still points at the template, which never runs.
  EXPECT_EQ(gun->root()->transform().Find("Barrel")->gameObject().GetComponent<Counter>()->hits, 10);
}

TEST_F(Templates, ChangingTheTemplateInMemoryChangesLaterCopiesOnly) {
  ObjectTemplate* gun = LoadTemplate("Templates/Gun");
  SceneObject* before = gun->Instantiate();
  // This writes to the shared template in memory, not to its file. Copies made earlier hold their
  // own values, so only the next Instantiate picks up 99.
  gun->root()->transform().Find("Barrel")->gameObject().GetComponent<Counter>()->hits = 99;
  SceneObject* after = gun->Instantiate();
  EXPECT_EQ(before->GetComponent<Kitchen>()->counter->hits, 10);
  EXPECT_EQ(after->GetComponent<Kitchen>()->counter->hits, 99);
}

TEST_F(Templates, InstancesInsideTemplatesAndMissingOnes) {
  // An instance node can override the name and position of the template it names. Rack itself has
  // no position, and the values given here are local to it.
  Write("Templates/Rack.json", R"({"kind": "template", "root": {"name": "Rack", "children": [
      {"instance": "Templates/Gun", "name": "Left", "position": [-1, 0, 0]},
      {"instance": "Templates/Gun", "name": "Right", "position": [1, 0, 0]}]}})");
  SceneObject* rack = LoadTemplate("Templates/Rack")->Instantiate();
  SceneObject& left = rack->transform().Find("Left")->gameObject();
  EXPECT_EQ(left.transform().localPosition(), glm::vec3(-1, 0, 0));
  // The inner template's references must survive two rounds of copying, first into Rack and then
  // into the rack made from it.
  EXPECT_EQ(left.GetComponent<Kitchen>()->target.Get(),
            &left.transform().Find("Barrel/Muzzle")->gameObject());

  LogCapture log;
  EXPECT_EQ(LoadTemplate("Templates/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No content file for \"Templates/Nothing\" (" +
                                                  root.filename().string() +
                                                  "/Templates/Nothing.json)"));
  // A path that climbs out of the content root gives null, just as a missing file does.
  EXPECT_EQ(LoadTemplate("../outside"), nullptr);
}

TEST_F(Templates, BadObjectNodesAndMalformedFilesAreReportedWithTheirPlace) {
  const std::string file = root.filename().string() + "/Templates/Bad.json: ";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"kind": "template", "root": {"name": "A", "components": [{"type": "Nope"}]}})",
       file + "/root/components/0/type: expected a registered component type, got \"Nope\""},
      {R"({"kind": "template", "root": {"name": "A", "colour": 1}})",
       file + "/root/colour: an object node has no \"colour\""},
      {R"({"kind": "template", "root": {"name": "A", "children": [{"name": 5}]}})",
       file + "/root/children/0/name: expected a text: every object has a \"name\", got the number 5"},
      {R"({"kind": "template", "root": {"name": "A", "layer": "Sky"}})",
       file + "/root/layer: expected a layer name from Layers.json, got the text \"Sky\""},
      {R"({"kind": "scene", "objects": []})", file + "/kind: expected \"template\", got the text \"scene\""},
      {"{\"kind\": \"template\",\n  \"root\": {\"name\": \"A\",}}",
       file + "/root: line 2, column 24: malformed JSON: syntax error while parsing object key - "
              "unexpected '}'; expected string literal"},
  };
  for (const auto& [text, message] : cases) {
    // Resources remembers what a path gave, misses included. Without clearing it, the later cases
    // would get the first one's answer and log nothing.
    engine.resources.Clear();
    Write("Templates/Bad.json", text);
    LogCapture log;
    LoadTemplate("Templates/Bad");
    // This must be an ASSERT, since the next line reads Lines()[0].
    ASSERT_EQ(log.Lines().size(), 1u) << message;
    EXPECT_EQ(log.Lines()[0].text, message);
  }
}

}  // namespace
}  // namespace sf::test
