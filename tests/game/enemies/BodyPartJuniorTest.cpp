#include <gtest/gtest.h>

#include "engine/assets/ContentReader.h"
#include "tests/game/enemies/BossFixture.h"

namespace stickfall::test {
namespace {

using Parts = Bosses;

// A big boss (it does not die by count) of two parts: a leg of five and a body of five whose additionalList also names the
// leg's first holder, twice, and one of its own holders.
BigBoss* SharedHolderBoss(sf::Engine& engine) {
  sf::Json holders = sf::Json::array();
  auto holder = [](const std::string& name) {
    return sf::Json{{"name", name},
                    {"components", {{{"type", "CapsuleCollider"}}, {{"type", "JuniorStickmanHolder"}}}}};
  };
  sf::Json leg = {{"name", "Leg"},
                  {"components", {{{"type", "BodyPartJunior"}, {"fields", {{"myPartType", "leftLeg"}}}}}},
                  {"children", sf::Json::array()}};
  sf::Json body = {{"name", "Body"},
                   {"components", {{{"type", "BodyPartJunior"},
                                    {"fields", {{"myPartType", "body"},
                                                {"additionalList", {"Leg/A", "Leg/A", "Body/F"}}}}}}},
                   {"children", sf::Json::array()}};
  sf::Json order = sf::Json::array();
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    leg["children"].push_back(holder(name));
    order.push_back(std::string("Leg/") + name);
  }
  for (const char* name : {"F", "G", "H", "I", "J"}) {
    body["children"].push_back(holder(name));
    order.push_back(std::string("Body/") + name);
  }
  const sf::Json json = {
      {"kind", "template"},
      {"root",
       {{"name", "Shared"},
        {"components", {{{"type", "BigBoss"},
                         {"fields", {{"stickmanHolders", order},
                                     {"ragdollPref", "Enemies/Stickman Ragdoll"},
                                     {"prefStickman", "Enemies/Runner"}}}}}},
        {"children", {leg, body}}}}};
  std::vector<std::string> errors;
  sf::ContentReader reader("Shared", errors);
  engine.resources.Store("Shared", sf::ObjectTemplate::Read(json, reader));
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
  sf::SceneObject* copy = engine.resources.Load<sf::ObjectTemplate>("Shared")->Instantiate();
  copy->SetActive(false);
  return copy->GetComponent<BigBoss>();
}

// A holder listed by two parts counts once in each and tells both when it dies: the part that
// lists it from outside its subtree is severed too, so its boss can still die of it.
TEST_F(Parts, HolderOfTwoPartsTellsBothAndNoPartCountsItTwice) {
  BigBoss* boss = SharedHolderBoss(engine);
  boss->StartBoss(false);
  Frames(1);
  for (const auto& holder : boss->stickmanHolders) {
    holder->isBusy = true;
    holder->Active();
  }
  BodyPartJunior* leg = Part(*boss, "Leg");
  BodyPartJunior* body = Part(*boss, "Body");
  EXPECT_EQ(leg->stickmanList.size(), 5u);
  EXPECT_EQ(body->stickmanList.size(), 6u);  // F..J and the leg's A, each once
  JuniorStickmanHolder* shared = boss->transform().Find("Leg/A")->gameObject().GetComponent<JuniorStickmanHolder>();
  ASSERT_EQ(shared->bodyParts().size(), 2u);
  EXPECT_EQ(shared->bodyPart(), leg);

  shared->Dead(true, false);
  EXPECT_EQ(leg->bodyHealth(), 4);
  EXPECT_EQ(body->bodyHealth(), 5);

  // The body's own five die: 6 × 0.2 = 1.2 ≥ 1 at the fourth, the leg is untouched.
  for (const char* name : {"Body/F", "Body/G", "Body/H", "Body/I"}) {
    boss->transform().Find(name)->gameObject().GetComponent<JuniorStickmanHolder>()->Dead(true, false);
  }
  EXPECT_TRUE(body->isDead());
  EXPECT_FALSE(leg->isDead());
  ASSERT_EQ(boss->bodyParts().size(), 1u);
  EXPECT_EQ(boss->bodyParts()[0], BodyPart::PartType::body);
}

}  // namespace
}  // namespace stickfall::test
