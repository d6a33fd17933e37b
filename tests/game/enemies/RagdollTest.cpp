#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/framework/GameContent.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {
namespace {

// The shipped ragdoll, held hidden by a holder over a ground box, as a monster carries it.
class Ragdoll : public ::testing::Test, public sf::test::EngineFixture {
 protected:
  Ragdoll() {
    RegisterGameContent();
    engine.time.SetFixedDeltaTime(0.02);
    engine.AddSystem(physics);
    auto* ground = engine.CreateObject("Ground")->AddComponent<sf::BoxCollider>();
    ground->size = {200, 1, 200};
    ground->transform().SetPosition({0, -0.5f, 0});
    StickmanRagdoll::explosionCentre = {};
  }
  ~Ragdoll() override {
    StickmanRagdoll::explosionCentre = {};
    StickmanRagdoll::groundUnder = &GroundPlatformUnder;
    engine.RemoveSystem(physics);
  }

  StickmanRagdoll* Held(const glm::vec3& at) {
    auto* made = engine.resources.Load<sf::ObjectTemplate>("Enemies/Stickman Ragdoll");
    EXPECT_NE(made, nullptr);
    sf::SceneObject* holder = engine.CreateObject("Holder");
    holder->transform().SetPosition(at);
    sf::SceneObject* copy = made->Instantiate(&holder->transform());
    auto* ragdoll = copy->GetComponent<StickmanRagdoll>();
    copy->SetActive(false);
    return ragdoll;
  }

  // Steps until the scaled clock reaches `seconds`.
  void Until(double seconds) {
    while (engine.time.time() < seconds - 1e-9) engine.Step(kFrame);
  }

  static std::string MaterialName(const StickmanRagdoll& ragdoll) {
    const sf::Material* material = ragdoll.renderer.Get()->sharedMaterial();
    return material != nullptr ? material->name : "none";
  }

  static glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }

  sf::PhysicsWorld physics;
};

TEST_F(Ragdoll, HiddenAtRestThenDropsGreysAndGoes) {
  StickmanRagdoll* ragdoll = Held({0, 0, 0});
  ASSERT_EQ(ragdoll->rbList().size(), 11u);
  ASSERT_EQ(ragdoll->colList().size(), 11u);
  for (sf::Rigidbody* body : ragdoll->rbList()) EXPECT_TRUE(body->isKinematic);
  for (sf::Collider* collider : ragdoll->colList()) EXPECT_FALSE(collider->enabled());
  EXPECT_EQ(MaterialName(*ragdoll), "Ragdoll Red");

  engine.Step(kFrame);
  const double died = engine.time.time();
  ragdoll->Active(false);
  EXPECT_EQ(ragdoll->transform().parent(), nullptr);
  EXPECT_TRUE(ragdoll->gameObject().activeInHierarchy());
  for (sf::Rigidbody* body : ragdoll->rbList()) EXPECT_FALSE(body->isKinematic);
  for (sf::Collider* collider : ragdoll->colList()) EXPECT_TRUE(collider->enabled());

  Until(died + 0.45);
  EXPECT_EQ(MaterialName(*ragdoll), "Ragdoll Red");
  // It fell straight down: the push that breaks its symmetry is a few hundredths sideways.
  const glm::vec3 hips = ragdoll->hips.Get()->transform().position();
  EXPECT_LT(glm::length(Flat(hips)), 0.1f);
  Until(died + 0.52);
  EXPECT_EQ(MaterialName(*ragdoll), "Ragdoll Grey");
  Until(died + 9.45);
  EXPECT_TRUE(ragdoll->gameObject().activeSelf());
  Until(died + 9.52);
  EXPECT_FALSE(ragdoll->gameObject().activeSelf());
}

// Thrown from the wave's position only within its radius; with no wave, never.
TEST_F(Ragdoll, ThrownOnlyWithinFiveUnitsOfTheWave) {
  struct Case {
    float distance;
    bool wave;
    bool thrown;
  };
  for (const Case c : {Case{3, true, true}, Case{4.5f, true, true}, Case{5.5f, true, false},
                       Case{3, false, false}}) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << (c.wave ? "" : " no wave"));
    sf::SceneObject* wave = engine.CreateObject("Wave");
    // The centre sits level with the hips, so the push is sideways (plus the lift).
    wave->transform().SetPosition({c.distance, 1, 50});
    StickmanRagdoll::explosionCentre = c.wave ? wave : nullptr;
    StickmanRagdoll* ragdoll = Held({0, 0, 50});
    ragdoll->Active(true);
    Frames(3);
    const glm::vec3 sideways = Flat(ragdoll->hips.Get()->velocity());
    if (c.thrown) {
      EXPECT_GT(glm::length(sideways), 1.0f);
      EXPECT_LT(sideways.x, 0) << "away from the wave";
    } else {
      EXPECT_LT(glm::length(sideways), 0.1f);
    }
    engine.DestroyImmediate(wave);
  }
}

// Every release is nudged off its plane by the game's generator: the same seed, the same nudge;
// and a field of ragdolls released upright comes to rest.
TEST_F(Ragdoll, NudgedFromTheSeedSoAFieldComesToRest) {
  std::vector<StickmanRagdoll*> field;
  std::vector<glm::vec3> first;
  for (int run = 0; run < 2; ++run) {
    engine.random.Seed(42);
    for (int i = 0; i < 2; ++i) {
      StickmanRagdoll* ragdoll = Held({run * 20.0f + i * 2.0f, 0, -20});
      ragdoll->Active(false);
      field.push_back(ragdoll);
    }
  }
  engine.random.Seed(7);
  for (int i = 0; i < 16; ++i) {
    StickmanRagdoll* ragdoll = Held({(i % 4) * 2.0f, 0, (i / 4) * 2.0f});
    ragdoll->Active(false);
    field.push_back(ragdoll);
  }
  Frames(2);  // one physics step
  for (int i = 0; i < 2; ++i) {
    const glm::vec3 a = Flat(field[i]->hips.Get()->velocity());
    const glm::vec3 b = Flat(field[i + 2]->hips.Get()->velocity());
    EXPECT_GT(glm::length(a), 0.0f);
    // The same nudge; the solver's rounding at the two places adds a thousandth or so.
    EXPECT_LT(glm::length(a - b), 5e-3f) << "ragdoll " << i;
    EXPECT_LT(glm::length(a), 0.1f);
  }

  Until(8.0);
  int awake = 0;
  for (StickmanRagdoll* ragdoll : field) {
    for (sf::Rigidbody* body : ragdoll->rbList()) awake += !body->IsSleeping();
  }
  EXPECT_EQ(awake, 0);
}

// The ground as the endless row lays it out: platforms 10 long end to end along z, each with its
// riding point.
class Ground {
 public:
  explicit Ground(sf::Engine& engine) {
    for (int i = 0; i < 3; ++i) {
      sf::SceneObject* platform = engine.CreateObject("Platform");
      platform->transform().SetPosition({0, 0, 10.0f * i});
      platform->transform().SetLocalScale({4, 1, 10});
      sf::SceneObject* point = engine.CreateObject("Point", &platform->transform());
      platforms.push_back({&platform->transform(), &point->transform()});
    }
    current = this;
  }
  ~Ground() { current = nullptr; }
  static sf::Transform* Under(const glm::vec3& at) {
    return current != nullptr ? PlatformUnder(current->platforms, at) : nullptr;
  }

  std::vector<RidePlatform> platforms;
  static inline Ground* current = nullptr;
};

TEST_F(Ragdoll, PlatformUnderIsTheOneWhoseStretchHoldsTheRider) {
  Ground ground(engine);
  struct Case {
    float z;
    int platform;  // -1: none
  };
  for (const Case c : {Case{0, 0}, Case{-4.9f, 0}, Case{12, 1}, Case{24.9f, 2}, Case{-5.5f, -1},
                       Case{26, -1}}) {
    SCOPED_TRACE(c.z);
    sf::Transform* point = PlatformUnder(ground.platforms, {1, 0, c.z});
    EXPECT_EQ(point, c.platform < 0 ? nullptr : ground.platforms[c.platform].parentPoint);
  }
  EXPECT_EQ(PlatformUnder({}, {0, 0, 0}), nullptr);
}

TEST_F(Ragdoll, RidesThePlatformUnderItOrStaysWhereItFell) {
  Ground ground(engine);
  StickmanRagdoll::groundUnder = &Ground::Under;
  StickmanRagdoll* onSecond = Held({0, 0, 11});
  StickmanRagdoll* offTheEnd = Held({0, 0, 60});
  onSecond->Active(false);
  offTheEnd->Active(false);
  Until(0.6);
  EXPECT_EQ(onSecond->transform().parent(), ground.platforms[1].parentPoint);
  EXPECT_EQ(offTheEnd->transform().parent(), nullptr);

  // With no ground at all (no endless row in the scene), nothing to ride and nothing breaks.
  StickmanRagdoll::groundUnder = &GroundPlatformUnder;
  StickmanRagdoll* noGround = Held({0, 0, 11});
  noGround->Active(false);
  Until(1.2);
  EXPECT_EQ(noGround->transform().parent(), nullptr);
  EXPECT_EQ(MaterialName(*noGround), "Ragdoll Grey");
}

}  // namespace
}  // namespace stickfall::test
