#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/Godzilla.h"
#include "game/enemies/Huggy.h"
#include "game/enemies/LargeMonsterPose.h"
#include "game/enemies/Spider.h"
#include "game/enemies/StickmanHolder.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/framework/GameContent.h"
#include "game/framework/SA.h"
#include "game/merge/MoneyManager.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

using Part = BodyPart::PartType;

struct PartSpec {
  Part type;
  int holders;
};

// Large monsters built in code (parts of plain holders under a root) or from the shipped
// templates, with a coin counter and a physics world; no wave controller unless a test adds one.
class LargeMonster : public ::testing::Test, public GameFixture {
 protected:
  LargeMonster() {
    RegisterGameContent();
    engine.time.SetFixedDeltaTime(0.02);
    engine.AddSystem(physics);
    engine.CreateObject("Money")->AddComponent<MoneyManager>();
    alive.name = "alive";
    dead.name = "dead";
    StickmanRagdoll::groundUnder = &GroundPlatformUnder;
  }
  ~LargeMonster() override {
    StickmanRagdoll::groundUnder = &GroundPlatformUnder;
    engine.RemoveSystem(physics);
  }

  template <class Kind>
  Kind* Build(const std::vector<PartSpec>& parts, const std::string& controller = "Godzilla") {
    sf::SceneObject* root = Inactive("Monster");
    auto* animator = root->AddComponent<sf::Animator>();
    animator->controller =
        engine.resources.Load<sf::AnimatorController>("Enemies/Large/" + controller + " Animator");
    auto* monster = root->AddComponent<Kind>();
    monster->aliveMat = &alive;
    monster->deadMat = &dead;
    monster->prefRagdollStickman =
        engine.resources.Load<sf::ObjectTemplate>("Enemies/Stickman Ragdoll");
    monster->animator = animator;
    for (size_t p = 0; p < parts.size(); ++p) {
      sf::SceneObject* object = engine.CreateObject("Part " + std::to_string(p), &root->transform());
      object->AddComponent<BodyPart>()->myPartType = parts[p].type;
      for (int h = 0; h < parts[p].holders; ++h) {
        engine.CreateObject("Stickman " + std::to_string(h), &object->transform())
            ->AddComponent<StickmanHolder>();
      }
    }
    root->SetActive(true);
    Frames(1);
    return monster;
  }

  template <class Kind>
  Kind* Shipped(const std::string& name) {
    auto* made = engine.resources.Load<sf::ObjectTemplate>("Enemies/" + name);
    EXPECT_NE(made, nullptr);
    sf::SceneObject* copy = made->Instantiate(nullptr);
    Frames(1);
    return copy->GetComponent<Kind>();
  }

  static std::vector<BodyPart*> Parts(const BossManager& monster) {
    std::vector<BodyPart*> parts;
    monster.gameObject().GetComponentsInChildren(parts, true);
    return parts;
  }

  // Shoots the part's stickmen, first listed first, until it is severed; the kills it took.
  static int Sever(BodyPart& part) {
    int kills = 0;
    for (const sf::Ref<StickmanHolder>& holder : part.stickmanList) {
      if (part.isDead()) break;
      if (holder.Get() == nullptr || holder.Get()->isDead()) continue;
      holder.Get()->Dead(true, false);
      ++kills;
    }
    return kills;
  }

  static std::string State(BossManager& monster) {
    const sf::AnimatorState* state = monster.animator.Get()->currentState();
    return state != nullptr ? state->name : "none";
  }

  sf::PhysicsWorld physics;
  sf::Material alive;
  sf::Material dead;
};

// The kinds' answers to their severed parts, one sever at a time: the animator's state, and
// whether the monster is dead. A part of 10 goes at its seventh kill, of 4 at its third.
TEST_F(LargeMonster, EachKindTakesItsSeveredPartsInTurn) {
  struct Step {
    std::string state;
    int abartma;
    bool dead;
  };
  struct Case {
    std::string kind;
    std::vector<PartSpec> parts;  // severed in this order
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"godzilla",
       {{Part::rightLeg, 10}, {Part::leftArm, 10}, {Part::body, 10}, {Part::head, 4}},
       {{"Limp Right", 0, false}, {"Down", 0, false}, {"Down", 1, false}, {"Down", 1, true}}},
      {"huggy",
       {{Part::leftLeg, 10}, {Part::rightLeg, 10}, {Part::head, 4}, {Part::body, 10}},
       {{"Limp Left", 0, false}, {"Down", 0, false}, {"Down", 1, false}, {"Down", 1, true}}},
      {"huggy, an arm first",
       {{Part::rightArm, 10}, {Part::leftLeg, 10}, {Part::head, 4}, {Part::body, 10}},
       {{"Walk", 0, false}, {"Down", 0, false}, {"Down", 1, false}, {"Down", 1, true}}},
      {"spider, a leg first",
       {{Part::rightLeg, 10}, {Part::leftLeg, 10}, {Part::body, 10}},
       {{"Walk", 0, false}, {"Down", 0, false}, {"Down", 0, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    BossManager* monster = nullptr;
    if (c.kind.starts_with("godzilla")) monster = Build<Godzilla>(c.parts);
    if (c.kind.starts_with("huggy")) monster = Build<Huggy>(c.parts, "Huggy");
    if (c.kind.starts_with("spider")) monster = Build<Spider>(c.parts, "Spider");
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(State(*monster), "Walk");
    const std::vector<BodyPart*> parts = Parts(*monster);
    sf::LogCapture log;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("severed " + std::to_string(i + 1));
      const int holders = static_cast<int>(parts[i]->stickmanList.size());
      const bool last = i + 1 == c.steps.size();
      // One kill short of the 30 % rule changes nothing.
      EXPECT_EQ(Sever(*parts[i]), holders == 10 ? 7 : 3);
      EXPECT_EQ(monster->isDead, c.steps[i].dead);
      if (!last) {
        ASSERT_EQ(monster->bodyParts().size(), i + 1);
        EXPECT_EQ(monster->bodyParts().back(), c.parts[i].type);
        EXPECT_EQ(State(*monster), c.steps[i].state);
        EXPECT_EQ(log.Count("abartma"), static_cast<size_t>(c.steps[i].abartma));
      }
    }
    // Dead: every stickman is gone and the body no longer animates.
    for (const sf::Ref<StickmanHolder>& holder : monster->activeStickmanList) {
      EXPECT_TRUE(holder.Get()->isDead());
    }
    EXPECT_FALSE(monster->animator.Get()->enabled());
    engine.DestroyImmediate(&monster->gameObject());
  }
}

// The death blows off every stickman left, each paying its coins and writing whether it was
// thrown; those kills leave the monster's count of live stickmen as it was.
TEST_F(LargeMonster, DeathPaysForEveryStickmanLeft) {
  Spider* spider =
      Build<Spider>({{Part::leftLeg, 4}, {Part::rightLeg, 4}, {Part::body, 10}}, "Spider");
  std::vector<BodyPart*> parts = Parts(*spider);
  Sever(*parts[0]);
  Sever(*parts[1]);
  ASSERT_FALSE(spider->isDead);
  // Six kills have been paid; the body's seventh kill kills the spider.
  for (int k = 0; k < 6; ++k) parts[2]->stickmanList[k].Get()->Dead(true, false);
  const int left = spider->currentHealth() - 1;
  ASSERT_EQ(left, 18 - 6 - 6 - 1);
  const int coins = SA::SaveData.coins;
  sf::LogCapture log;
  parts[2]->stickmanList[6].Get()->Dead(true, false);
  ASSERT_TRUE(spider->isDead);
  EXPECT_EQ(SA::SaveData.coins - coins, StickmanHolder::kCoins * (1 + left));
  EXPECT_EQ(log.Count("false"), 1u);
  EXPECT_EQ(log.Count("true"), static_cast<size_t>(left));
  EXPECT_EQ(spider->currentHealth(), left);
  EXPECT_EQ(spider->activeStickmanList.size(), static_cast<size_t>(left));
}

TEST_F(LargeMonster, CountsItsStickmenAndKeepsFortyPercentAsItsThreshold) {
  Godzilla* godzilla = Build<Godzilla>({{Part::leftLeg, 20}, {Part::body, 17}});
  EXPECT_EQ(godzilla->startHealth(), 37);
  EXPECT_EQ(godzilla->currentHealth(), 37);
  EXPECT_EQ(godzilla->deadThresold(), 14);
  EXPECT_EQ(BossManager::scr.Get(), godzilla);
  StickmanHolder* shot = godzilla->activeStickmanList[5].Get();
  shot->Dead(true, false);
  shot->Dead(true, false);
  EXPECT_EQ(godzilla->currentHealth(), 36);
  EXPECT_EQ(Parts(*godzilla)[0]->bodyHealth(), 19);
}

// A holder that two parts list counts against both, so neither part waits for a death it was
// never told of; a part that names one of its own holders again counts it once.
TEST_F(LargeMonster, AHolderListedByTwoPartsTellsBoth) {
  sf::SceneObject* root = Inactive("Monster");
  auto* huggy = root->AddComponent<Huggy>();
  huggy->prefRagdollStickman =
      engine.resources.Load<sf::ObjectTemplate>("Enemies/Stickman Ragdoll");
  std::vector<StickmanHolder*> arm;
  std::vector<StickmanHolder*> body;
  sf::SceneObject* armObject = engine.CreateObject("Arm", &root->transform());
  auto* armPart = armObject->AddComponent<BodyPart>();
  armPart->myPartType = Part::leftArm;
  sf::SceneObject* bodyObject = engine.CreateObject("Body", &root->transform());
  auto* bodyPart = bodyObject->AddComponent<BodyPart>();
  for (int i = 0; i < 4; ++i) {
    arm.push_back(engine.CreateObject("A", &armObject->transform())->AddComponent<StickmanHolder>());
    body.push_back(
        engine.CreateObject("B", &bodyObject->transform())->AddComponent<StickmanHolder>());
  }
  bodyPart->additionalList = {arm[0], arm[1], body[2]};
  sf::LogCapture log;
  root->SetActive(true);
  Frames(1);

  EXPECT_EQ(armPart->stickmanList.size(), 4u);
  EXPECT_EQ(bodyPart->stickmanList.size(), 6u);
  EXPECT_TRUE(log.Contains(sf::LogLevel::Warning,
                           "BodyPart: Monster/Body lists Monster/Body/B twice; it counts once"));
  EXPECT_EQ(arm[0]->bodyParts().size(), 2u);
  EXPECT_EQ(body[2]->bodyParts().size(), 1u);
  arm[0]->Dead(true, false);
  EXPECT_EQ(armPart->bodyHealth(), 3);
  EXPECT_EQ(bodyPart->bodyHealth(), 5);
  // Three of the arm's four: the arm goes, and the body, two of whose six went with it, stays.
  arm[1]->Dead(true, false);
  arm[2]->Dead(true, false);
  EXPECT_TRUE(armPart->isDead());
  EXPECT_EQ(bodyPart->bodyHealth(), 4);
  EXPECT_FALSE(bodyPart->isDead());
  EXPECT_EQ(huggy->bodyParts(), std::vector<Part>{Part::leftArm});
}

// A shipped holder: on the enemy layer with a trigger capsule around its figure, and a hidden
// ragdoll as tall as that figure; its death drops the ragdoll in the dead colour.
TEST_F(LargeMonster, AHolderShowsItsStickmanAndDropsItsRagdoll) {
  Godzilla* godzilla = Shipped<Godzilla>("Godzilla");
  ASSERT_NE(godzilla, nullptr);
  StickmanHolder* holder = godzilla->activeStickmanList.front().Get();
  EXPECT_EQ(holder->gameObject().layer, sf::Layers::NameToLayer("Enemy"));
  auto* capsule = dynamic_cast<sf::CapsuleCollider*>(holder->collider.Get());
  ASSERT_NE(capsule, nullptr);
  EXPECT_TRUE(capsule->isTrigger);
  EXPECT_TRUE(capsule->enabled());
  const float figure = holder->renderer.Get()->localBounds().size().y *
                       holder->transform().lossyScale().y;
  EXPECT_NEAR(capsule->height * holder->transform().lossyScale().y, figure, 1e-4f);
  EXPECT_EQ(holder->renderer.Get()->sharedMaterial(), godzilla->aliveMat);

  sf::SceneObject* body = holder->ragdollStickman.Get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->transform().parent(), &holder->transform());
  EXPECT_FALSE(body->activeSelf());
  auto* ragdoll = body->GetComponent<StickmanRagdoll>();
  EXPECT_EQ(ragdoll->renderer.Get()->sharedMaterial(), godzilla->aliveMat);
  // Scaled by the holder's mesh, the ragdoll's body stands as tall as the figure.
  EXPECT_NEAR(ragdoll->renderer.Get()->localBounds().size().y * body->transform().lossyScale().y,
              figure, 0.01f);
  EXPECT_EQ(body->transform().localPosition(), glm::vec3(0));

  holder->Dead(true, false);
  EXPECT_FALSE(holder->gameObject().activeSelf());
  EXPECT_FALSE(capsule->enabled());
  EXPECT_EQ(body->transform().parent(), nullptr);
  EXPECT_TRUE(body->activeSelf());
  EXPECT_EQ(ragdoll->renderer.Get()->sharedMaterial(), godzilla->deadMat);
  EXPECT_EQ(holder->renderer.Get()->sharedMaterial(), godzilla->aliveMat);
}

// The dead body collapses under physics and rides the platform under it; with no platform there,
// or no ground at all, it stays where it fell.
TEST_F(LargeMonster, TheDeadBodyCollapsesAndRidesThePlatformUnderIt) {
  static sf::Transform* platform = nullptr;
  sf::SceneObject* point = engine.CreateObject("Parent Point");
  for (const bool ground : {true, false}) {
    SCOPED_TRACE(ground ? "a platform under it" : "no ground");
    platform = ground ? &point->transform() : nullptr;
    StickmanRagdoll::groundUnder = [](const glm::vec3&) { return platform; };
    Spider* spider = Shipped<Spider>("Spider");
    ASSERT_NE(spider, nullptr);
    ASSERT_FALSE(spider->rbList().empty());
    for (sf::Rigidbody* bone : spider->rbList()) EXPECT_TRUE(bone->isKinematic);
    for (sf::Collider* collider : spider->colList()) EXPECT_FALSE(collider->enabled());
    int severed = 0;
    for (BodyPart* part : Parts(*spider)) {
      if (severed++ < 3) Sever(*part);
    }
    ASSERT_TRUE(spider->isDead);
    for (sf::Rigidbody* bone : spider->rbList()) EXPECT_FALSE(bone->isKinematic);
    for (sf::Collider* collider : spider->colList()) EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(spider->transform().parent(), platform);
    const float before = spider->rbList().front()->transform().position().y;
    Frames(15);
    EXPECT_LT(spider->rbList().front()->transform().position().y, before) << "it fell";
    engine.DestroyImmediate(&spider->gameObject());
  }
}

// A tall monster standing on its feet would balance on its joints for ever: the dead huggy
// topples over backwards, away from the player.
TEST_F(LargeMonster, ADeadHuggyTopplesOverBackwards) {
  Huggy* huggy = Shipped<Huggy>("Huggy");
  ASSERT_NE(huggy, nullptr);
  const sf::Transform& head = *huggy->transform().Find("Hips/Head");
  const glm::vec3 standing = head.position();
  std::vector<BodyPart*> parts = Parts(*huggy);
  for (size_t i = 0; i < 4; ++i) Sever(*parts[i]);
  ASSERT_TRUE(huggy->isDead);
  Frames(180);
  EXPECT_LT(head.position().y, standing.y * 0.5f);
  EXPECT_GT(head.position().z, standing.z + 1) << "backwards";
}

// The points bodies ride on are unscaled in the world: a rotated bone of a rider under a point
// that kept its platform's stretch along z would be sheared into a streak.
TEST_F(LargeMonster, BodiesRideOnUnscaledPoints) {
  for (const char* platform : {"World/Platforms/Beach", "World/Platforms/Canyon",
                               "World/Platforms/City Street"}) {
    SCOPED_TRACE(platform);
    auto* made = engine.resources.Load<sf::ObjectTemplate>(platform);
    ASSERT_NE(made, nullptr);
    sf::SceneObject* copy = made->Instantiate(nullptr);
    const sf::Transform* point = copy->transform().Find("Parent Point");
    ASSERT_NE(point, nullptr);
    const glm::vec3 scale = point->lossyScale();
    EXPECT_NEAR(scale.x, 1, 1e-5f);
    EXPECT_NEAR(scale.y, 1, 1e-5f);
    EXPECT_NEAR(scale.z, 1, 1e-5f);
  }
}

// The shipped monsters: parts of the kinds each needs, every holder in a part, and an animator
// with the three parameters; shooting every stickman kills each of them.
TEST_F(LargeMonster, ShippedMonstersCanBeShotDead) {
  struct Case {
    std::string name;
    size_t minParts;
    std::vector<Part> types;
  };
  for (const Case& c : {Case{"Spider", 3, {Part::leftLeg, Part::rightLeg, Part::body, Part::head}},
                        Case{"Huggy", 4,
                             {Part::leftLeg, Part::rightLeg, Part::leftArm, Part::rightArm,
                              Part::body, Part::head}},
                        Case{"Godzilla", 4,
                             {Part::leftLeg, Part::rightLeg, Part::leftArm, Part::rightArm,
                              Part::body, Part::head}}}) {
    SCOPED_TRACE(c.name);
    auto* made = engine.resources.Load<sf::ObjectTemplate>("Enemies/" + c.name);
    ASSERT_NE(made, nullptr);
    BossManager* monster = made->Instantiate(nullptr)->GetComponent<BossManager>();
    Frames(1);
    ASSERT_NE(monster, nullptr);
    const sf::AnimatorController* controller = monster->animator.Get()->controller;
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->Check());
    for (const char* parameter : {"isDown", "isInjuredLeft", "isInjuredRight"}) {
      EXPECT_GE(controller->FindParameter(parameter), 0) << parameter;
    }
    const std::vector<BodyPart*> parts = Parts(*monster);
    EXPECT_GE(parts.size(), c.minParts);
    std::vector<Part> types;
    size_t listed = 0;
    for (const BodyPart* part : parts) {
      types.push_back(part->myPartType);
      listed += part->stickmanList.size();
      // Enough that a part takes a few shots before it goes.
      EXPECT_GE(part->stickmanList.size(), 5u);
    }
    EXPECT_TRUE(std::is_permutation(types.begin(), types.end(), c.types.begin(), c.types.end()));
    EXPECT_EQ(listed, static_cast<size_t>(monster->startHealth()));
    for (const sf::Ref<StickmanHolder>& holder : monster->activeStickmanList) {
      EXPECT_NE(holder.Get()->bodyPart(), nullptr);
      EXPECT_NE(holder.Get()->ragdollStickman.Get(), nullptr);
    }
    while (!monster->activeStickmanList.empty() && !monster->isDead) {
      monster->activeStickmanList.back().Get()->Dead(true, false);
    }
    EXPECT_TRUE(monster->isDead);
    engine.DestroyImmediate(&monster->gameObject());
  }
}

}  // namespace
}  // namespace stickfall::test

namespace stickfall::test {
namespace {

// The bones follow the animator: legs swing while it walks, the pelvis sinks by downDrop once it
// is down, and a dead monster's bones are left to the physics.
TEST_F(LargeMonster, ItsBonesWalkGoDownAndLetGoWhenDead) {
  Huggy* huggy = Shipped<Huggy>("Huggy");
  ASSERT_NE(huggy, nullptr);
  auto* pose = huggy->GetComponent<LargeMonsterPose>();
  ASSERT_NE(pose, nullptr);
  sf::Transform& leg = huggy->transform().Find("Hips/Left Leg")->gameObject().transform();
  sf::Transform& hips = pose->pelvis.Get()->transform();
  const glm::vec3 standing = hips.localPosition();
  std::vector<float> swing;
  for (int i = 0; i < 40; ++i) {
    Frames(2);
    swing.push_back(leg.up().z);
  }
  const auto [low, high] = std::minmax_element(swing.begin(), swing.end());
  EXPECT_GT(*high - *low, 0.2f) << "the leg swings";
  EXPECT_EQ(hips.localPosition(), standing);

  // The wave holds it while the player shoots: it stands as it was; let go, it walks on.
  auto* wave = engine.CreateObject("Wave")->AddComponent<EnemyController>();
  wave->StartMoving(false);
  const glm::quat held = leg.localRotation();
  Frames(20);
  EXPECT_EQ(leg.localRotation(), held);
  wave->StartMoving(true);
  Frames(20);
  EXPECT_NE(leg.localRotation(), held);

  huggy->animator.Get()->SetBool("isDown", true);
  Frames(90);
  EXPECT_NEAR(standing.y - hips.localPosition().y, pose->downDrop, 1e-4f);
  const glm::quat kneeling = leg.localRotation();
  Frames(10);
  EXPECT_EQ(leg.localRotation(), kneeling) << "down holds";

  huggy->animator.Get()->SetEnabled(false);
  leg.SetLocalRotation(glm::quat(1, 0, 0, 0));
  Frames(2);
  EXPECT_EQ(leg.localRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace stickfall::test
