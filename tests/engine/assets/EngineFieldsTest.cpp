/*
 * Loads a template that uses the engine's own component types, together with the material and
 * animator files it names, and checks the values on an instantiated copy. Loading the template
 * pulls in the other files by their resource paths, so the test never loads them first. At the end
 * two records are written back to JSON to show that a reference becomes its path again.
 */
#include "tests/engine/assets/ContentFixture.h"

#include "engine/assets/EngineComponentFields.h"

namespace sf::test {
namespace {

class EngineFields : public ContentTest {
 protected:
  // The base constructor has already registered the test types and written Layers.json when this
  // adds the engine's components.
  EngineFields() { RegisterEngineComponents(); }
  // The physics table caches the first Layers.json it reads; later tests read the shipped one.
  ~EngineFields() override { LayerNames::Reset(); }
};

TEST_F(EngineFields, EngineComponentsAndRecordAssetsLoadFromContent) {
  Write("Materials/Red.json", R"({"kind": "material", "fields": {"name": "Red",
      "colors": [{"name": "_BaseColor", "value": {"r": 1, "g": 0, "b": 0, "a": 1}}]}})");
  Write("Animators/Runner.json", R"({"kind": "animator", "fields": {"name": "Runner",
      "parameters": [{"name": "isDead"}], "defaultState": "Run",
      "states": [{"name": "Run", "motion": {"name": "run", "length": 0.5}}],
      "rules": [{"when": [{"parameter": "isDead", "value": true}], "state": "Die"}]}})");
  // "Eye" is the path of a child object, while "Materials/Red" and "Animators/Runner" are resource
  // paths. The type of the field decides how its text is read.
  Write("Templates/Runner.json", R"({"kind": "template", "root": {"name": "Runner",
      "components": [
        {"type": "CapsuleCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "height": 1.8}},
        {"type": "Rigidbody", "fields": {"mass": 3, "useGravity": false}},
        {"type": "MeshRenderer", "fields": {"sharedMaterial": "Materials/Red"}},
        {"type": "Animator", "fields": {"controller": "Animators/Runner"}},
        {"type": "ParticleSystem", "fields": {"startColor": [1, 0.5, 0], "simulationSpace": "Local"}},
        {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "worldCamera": "Eye"}},
        {"type": "Text", "fields": {"text": "hi", "alignment": "MiddleCenter"}}],
      "children": [{"name": "Eye", "components": [{"type": "Camera", "fields": {"fieldOfView": 40}}]}]}})");
  // Has to exist before the load, since it collects what is logged from here on. The load must log
  // nothing at all.
  LogCapture log;
  ObjectTemplate* runner = LoadTemplate("Templates/Runner");
  ASSERT_NE(runner, nullptr);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  SceneObject* copy = runner->Instantiate();

  auto* capsule = copy->GetComponent<CapsuleCollider>();
  EXPECT_TRUE(capsule->isTrigger);
  EXPECT_EQ(capsule->center, glm::vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(capsule->height, 1.8f);
  EXPECT_FALSE(copy->GetComponent<Rigidbody>()->useGravity);
  Material* red = copy->GetComponent<MeshRenderer>()->sharedMaterial();
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->color(), Color(1, 0, 0, 1));
  // Loading the same path again gives the same pointer, so the renderer shares the cached material
  // and holds no copy.
  EXPECT_EQ(red, engine.resources.Load<Material>("Materials/Red"));
  const AnimatorController* controller = copy->GetComponent<Animator>()->controller;
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->rules.at(0).when.at(0).parameter, "isDead");
  EXPECT_FLOAT_EQ(controller->states.at(0).motion.length, 0.5f);
  // The file gives three numbers for the colour; the alpha that is left out becomes 1.
  EXPECT_EQ(copy->GetComponent<ParticleSystem>()->startColor, Color(1, 0.5f, 0, 1));
  // The reference must lead to the camera under this copy. One that still pointed into the
  // template would fail here.
  EXPECT_EQ(copy->GetComponent<Canvas>()->worldCamera.Get(),
            copy->transform().Find("Eye")->gameObject().GetComponent<Camera>());
  EXPECT_EQ(copy->GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);

  // Asset references and colour records write back as they were written.
  ContentWriter writer;
  // The pointer is written as the resource path it was loaded from, and no other key appears in
  // the record.
  const Json renderer = RecordOf<MeshRenderer>().Write(copy->GetComponent<MeshRenderer>(), writer);
  EXPECT_EQ(renderer, Json::parse(R"({"sharedMaterial": "Materials/Red"})"));
  // Inside the material's list a colour is written as an object with r, g, b and a, the form the
  // file used.
  EXPECT_EQ(RecordOf<Material>().Write(red, writer)["colors"][0]["value"],
            Json::parse(R"({"r": 1.0, "g": 0.0, "b": 0.0, "a": 1.0})"));
}

}  // namespace
}  // namespace sf::test
