#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneObject.h"

namespace sf::test {
namespace {

// A small class tree: two kinds of Shape, and an interface that one shape and one non-shape
// carry. Look-ups remember their answers per pair of types, so every case is asked twice and
// in an order where a remembered "yes" for one type must not leak into another.
class Shape : public Component {};
class Circle : public Shape {};
class Clickable {
 public:
  virtual ~Clickable() = default;
  virtual std::string Click() = 0;
};
class Square : public Shape, public Clickable {
 public:
  std::string Click() override { return "square"; }
};
class Button : public Component, public Clickable {
 public:
  std::string Click() override { return "button"; }
};
class Plain : public Component {};

class LookingUp : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(LookingUp, ByTypeFindsTheFirstComponentOfThatTypeOrBaseEveryTime) {
  SceneObject* plain = engine.CreateObject("plain");
  plain->AddComponent<Plain>();
  SceneObject* round = engine.CreateObject("round");
  round->AddComponent<Plain>();
  Circle* circle = round->AddComponent<Circle>();
  SceneObject* boxy = engine.CreateObject("boxy");
  Button* button = boxy->AddComponent<Button>();
  Square* square = boxy->AddComponent<Square>();
  // Made from its type, as content files make components.
  SceneObject* loaded = engine.CreateObject("loaded");
  Component* loadedSquare = loaded->AddComponent(ComponentTypeOf<Square>());

  for (int ask = 0; ask < 2; ++ask) {
    SCOPED_TRACE("ask " + std::to_string(ask + 1));
    EXPECT_EQ(plain->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(round->GetComponent<Shape>(), circle);
    EXPECT_EQ(round->GetComponent<Circle>(), circle);
    EXPECT_EQ(round->GetComponent<Square>(), nullptr);
    EXPECT_EQ(round->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(boxy->GetComponent<Shape>(), square);
    EXPECT_EQ(boxy->GetComponent<Circle>(), nullptr);
    EXPECT_EQ(boxy->GetComponent<Component>(), button);
    // Across to an interface: the pointer must be the interface's part of the object.
    ASSERT_NE(boxy->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(boxy->GetComponent<Clickable>()->Click(), "button");
    EXPECT_EQ(boxy->GetComponent<Clickable>(), static_cast<Clickable*>(button));
    std::vector<Clickable*> clickables;
    boxy->GetComponents(clickables);
    EXPECT_EQ(clickables, (std::vector<Clickable*>{button, square}));
    EXPECT_EQ(loaded->GetComponent<Shape>(), loadedSquare);
    EXPECT_EQ(loaded->GetComponent<Clickable>()->Click(), "square");
  }

  // A copy's components are of the same types and are found the same way.
  SceneObject* copy = engine.Instantiate(*boxy);
  EXPECT_EQ(copy->GetComponent<Clickable>()->Click(), "button");
  EXPECT_NE(copy->GetComponent<Shape>(), nullptr);
  EXPECT_NE(copy->GetComponent<Shape>(), square);
  EXPECT_EQ(copy->GetComponent<Circle>(), nullptr);
}

class FirstSystem : public EngineSystem {};
class SecondSystem : public EngineSystem {};

TEST(SystemLookUp, FollowsSystemsComingAndGoingAndNewEngines) {
  FirstSystem first, otherFirst;
  SecondSystem second;
  {
    Engine engine;
    EXPECT_EQ(engine.FindSystem<FirstSystem>(), nullptr);
    engine.AddSystem(second);
    EXPECT_EQ(engine.FindSystem<FirstSystem>(), nullptr);
    engine.AddSystem(first);
    EXPECT_EQ(engine.FindSystem<FirstSystem>(), &first);
    EXPECT_EQ(engine.FindSystem<SecondSystem>(), &second);
    engine.AddSystem(otherFirst);
    EXPECT_EQ(engine.FindSystem<FirstSystem>(), &first);  // the first added
    engine.RemoveSystem(first);
    EXPECT_EQ(engine.FindSystem<FirstSystem>(), &otherFirst);
    EXPECT_EQ(engine.FindSystem<EngineSystem>(), &second);
  }
  Engine next;  // a new engine starts with none of the last one's systems
  EXPECT_EQ(next.FindSystem<FirstSystem>(), nullptr);
  EXPECT_EQ(next.FindSystem<SecondSystem>(), nullptr);
  next.AddSystem(first);
  EXPECT_EQ(next.FindSystem<FirstSystem>(), &first);
}

}  // namespace
}  // namespace sf::test
