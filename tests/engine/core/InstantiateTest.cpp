/*
 * Builds a two-object tree in the template scene and checks what Engine::Instantiate makes of it.
 * The fixture's constructor links the root to its child through refs, and each test copies the
 * root, sometimes after changing it. Hook calls from the copies land in the shared journal, so its
 * order shows when a copy came alive and what its refs held by then.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

using Strings = std::vector<std::string>;

// Points at another object of the same template; the copy must point into the copy.
class Pointer : public Component {
 public:
  Ref<SceneObject> target;
  Ref<Recording> recording;
  // Hands over both refs, the fields the first test expects to point into the copy. A further ref
  // field would need its own Visit call here.
  void VisitRefs(RefVisitor& visitor) override {
    visitor.Visit(target);
    visitor.Visit(recording);
  }
  // Reads the name through the ref, so the entry shows whether target was already set when
  // creation ran. An empty ref is written as "nothing" and not dereferenced.
  void OnCreate() override {
    Journal().push_back("pointer sees " + (target ? target->name : std::string("nothing")));
  }
};

class Instantiating : public ::testing::Test, public EngineFixture {
 protected:
  // A template: root with a Pointer, a child "muzzle" with a Recording.
  Instantiating() {
    Scene& store = engine.scenes.templateScene();
    root = engine.CreateObjectIn(store, "gun");
    SceneObject* muzzle = engine.CreateObjectIn(store, "muzzle");
    muzzle->transform().SetParent(&root->transform(), false);
    muzzle->transform().SetLocalPosition({0, 0, 2});
    Recording::nextLabel = "muzzle";
    auto* recording = muzzle->AddComponent<Recording>();
    // The refs are filled in after AddComponent. On an active object in a running scene OnCreate
    // would already have run by then and seen an empty target; in the template scene it does not
    // run at all.
    auto* pointer = root->AddComponent<Pointer>();
    pointer->target = muzzle;
    pointer->recording = recording;
  }
  SceneObject* root = nullptr;
};

TEST_F(Instantiating, TemplatesNeverRunAndCopiesPointIntoThemselves) {
  EXPECT_FALSE(root->activeInHierarchy());
  EXPECT_TRUE(Journal().empty());

  SceneObject* holder = engine.CreateObject("holder");
  // The muzzle's own offset is (0, 0, 2), so under this holder its world x is 100 + 0 = 100. A
  // copy that kept its world placement would stay at x 0.
  holder->transform().SetPosition({100, 0, 0});
  SceneObject* first = engine.Instantiate(*root, &holder->transform());
  SceneObject* second = engine.Instantiate(*root, &holder->transform());

  for (SceneObject* copy : {first, second}) {
    auto* pointer = copy->GetComponent<Pointer>();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->target.Get(), &copy->transform().Find("muzzle")->gameObject());
    EXPECT_EQ(pointer->recording.Get(), copy->GetComponentInChildren<Recording>());
  }
  // Own placement kept under the new parent; hooks ran only once the whole copy existed.
  EXPECT_FLOAT_EQ(first->transform().Find("muzzle")->position().x, 100.0f);
  EXPECT_EQ(Journal(), (Strings{"pointer sees muzzle", "muzzle.create", "muzzle.enable",
                                "pointer sees muzzle", "muzzle.create", "muzzle.enable"}));
}

TEST_F(Instantiating, ChangesToTheTemplateReachLaterCopies) {
  root->name = "changed";
  root->transform().Find("muzzle")->gameObject().SetActive(false);
  SceneObject* copy = engine.Instantiate(*root);
  EXPECT_EQ(copy->name, "changed");
  EXPECT_FALSE(copy->transform().Find("muzzle")->gameObject().activeSelf());
  // The copied muzzle is inactive, so the plain lookup skips its Recording; passing true includes
  // inactive objects.
  EXPECT_EQ(copy->GetComponentInChildren<Recording>(), nullptr);
  EXPECT_NE(copy->GetComponentInChildren<Recording>(true), nullptr);
}

TEST_F(Instantiating, LookupsWalkChildrenInHierarchyOrderAndParents) {
  SceneObject* copy = engine.Instantiate(*root);
  std::vector<Recording*> found;
  copy->GetComponentsInChildren(found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->GetComponentInParent<Pointer>(), copy->GetComponent<Pointer>());
}

}  // namespace
}  // namespace sf::test
