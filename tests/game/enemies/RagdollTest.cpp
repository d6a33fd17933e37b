#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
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

// The body bends where its mesh does: each of the mesh's parts has a bone of its own, jointed at
// the mesh's joint of that part (neck, waist, shoulders, elbows, hips, knees), its twist axis
// along the limb. A forearm skinned to the upper arm's bone, or a joint off the mesh's elbow,
// leaves an arm that swings as one stiff piece or bends in mid-air.
TEST_F(Ragdoll, EachPartHasABoneJointedWhereTheMeshBends) {
  StickmanRagdoll* ragdoll = Held({0, 0, 0});
  const sf::SkinnedMeshRenderer* body = ragdoll->renderer.Get();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body->sharedMesh, nullptr);
  const std::vector<glm::mat4>& binds = body->sharedMesh->bindPoses;
  ASSERT_EQ(body->bones.size(), binds.size());
  // The mesh's joint of part i, in the world.
  const auto joint = [&](size_t i) {
    return glm::vec3(body->transform().localToWorldMatrix() * glm::inverse(binds[i]) *
                     glm::vec4(0, 0, 0, 1));
  };
  std::vector<const sf::SceneObject*> seen;
  for (size_t i = 0; i < binds.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "bone " << i);
    const sf::SceneObject* bone = body->bones[i].Get();
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), bone), 0) << bone->name << " drives two parts";
    seen.push_back(bone);
    EXPECT_NE(bone->GetComponent<sf::Rigidbody>(), nullptr);
    const auto* hinge = bone->GetComponent<sf::ConeTwistJoint>();
    if (i == sf::Mesh::kHips) {
      EXPECT_EQ(hinge, nullptr);
      EXPECT_LT(glm::distance(bone->transform().position(), joint(i)), 1e-4f);
      continue;
    }
    ASSERT_NE(hinge, nullptr) << bone->name;
    EXPECT_LT(glm::distance(bone->transform().TransformPoint(hinge->anchor), joint(i)), 1e-4f)
        << bone->name;
  }
  // Upper arms and thighs twist about the line to the elbow or the knee below them.
  for (const auto& [upper, lower] : {std::pair{sf::Mesh::kLeftUpperArm, sf::Mesh::kLeftForearm},
                                     std::pair{sf::Mesh::kRightUpperArm, sf::Mesh::kRightForearm},
                                     std::pair{sf::Mesh::kLeftThigh, sf::Mesh::kLeftShin},
                                     std::pair{sf::Mesh::kRightThigh, sf::Mesh::kRightShin}}) {
    const sf::SceneObject* bone = body->bones[upper].Get();
    const glm::vec3 twist =
        bone->transform().TransformDirection(bone->GetComponent<sf::ConeTwistJoint>()->axis);
    EXPECT_GT(glm::dot(glm::normalize(twist), glm::normalize(joint(lower) - joint(upper))), 0.999f)
        << bone->name;
  }
}

// Thrown and tumbling, the elbows and knees bend: each lower part turns on its own joint instead
// of following the part above it as one stiff piece.
TEST_F(Ragdoll, ElbowsAndKneesBendAsItTumbles) {
  sf::SceneObject* wave = engine.CreateObject("Wave");
  wave->transform().SetPosition({2, 1, 0});
  StickmanRagdoll::explosionCentre = wave;
  std::vector<StickmanRagdoll*> field;
  for (int i = 0; i < 4; ++i) {
    field.push_back(Held({i * 0.6f, 0, i * 1.5f}));
    field.back()->Active(i % 2 == 0);
  }
  struct Bend {
    sf::Mesh::JointedBone upper, lower;
    float most = 0;  // degrees, the most of any ragdoll at any frame
  };
  Bend bends[] = {{sf::Mesh::kLeftUpperArm, sf::Mesh::kLeftForearm},
                  {sf::Mesh::kRightUpperArm, sf::Mesh::kRightForearm},
                  {sf::Mesh::kLeftThigh, sf::Mesh::kLeftShin},
                  {sf::Mesh::kRightThigh, sf::Mesh::kRightShin}};
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    for (const StickmanRagdoll* ragdoll : field) {
      const auto& bones = ragdoll->renderer.Get()->bones;
      for (Bend& bend : bends) {
        // Both parts hang along their bone's -y at rest: the angle between those is the bend.
        const glm::vec3 a = bones[bend.upper].Get()->transform().TransformDirection({0, -1, 0});
        const glm::vec3 b = bones[bend.lower].Get()->transform().TransformDirection({0, -1, 0});
        const float cos = glm::dot(glm::normalize(a), glm::normalize(b));
        bend.most = std::max(bend.most, glm::degrees(std::acos(std::clamp(cos, -1.0f, 1.0f))));
      }
    }
  }
  for (const Bend& bend : bends) EXPECT_GT(bend.most, 10.0f) << "bone " << bend.lower;
  engine.DestroyImmediate(wave);
}

// Knees bend backwards and elbows forwards, each from straight, never the other way: a dropped or
// thrown stickman whose knee bends forwards reads as a broken doll.
TEST_F(Ragdoll, KneesAndElbowsBendOneWayOnly) {
  sf::SceneObject* wave = engine.CreateObject("Wave");
  wave->transform().SetPosition({2, 1, 0});
  StickmanRagdoll::explosionCentre = wave;
  struct Bend {
    const sf::ConeTwistJoint* joint;
    float least = 0, most = 0;  // degrees of swing1, over the fall
  };
  std::vector<Bend> bends;
  for (int i = 0; i < 6; ++i) {
    StickmanRagdoll* ragdoll = Held({i * 0.6f, 0, i * 1.5f});
    ragdoll->Active(i % 2 == 0);
    for (const sf::Mesh::JointedBone part : {sf::Mesh::kLeftForearm, sf::Mesh::kRightForearm,
                                             sf::Mesh::kLeftShin, sf::Mesh::kRightShin}) {
      bends.push_back(
          {ragdoll->renderer.Get()->bones[part].Get()->GetComponent<sf::ConeTwistJoint>()});
    }
  }
  for (int frame = 0; frame < 180; ++frame) {
    Frames(1);
    for (Bend& bend : bends) {
      const float now = bend.joint->Read().swing1;
      bend.least = std::min(bend.least, now);
      bend.most = std::max(bend.most, now);
    }
  }
  float most = 0;
  for (const Bend& bend : bends) {
    EXPECT_GT(bend.least, -3.0f) << bend.joint->gameObject().name << " bent the wrong way";
    most = std::max(most, bend.most);
  }
  EXPECT_GT(most, 30.0f) << "they bend the right way";
  // Forwards is the figure's +z: the forearm tilts that way, the shin the other.
  for (const Bend& bend : bends) {
    const bool elbow = bend.joint->gameObject().name.rfind("arm", 0) == 0;
    EXPECT_EQ(bend.joint->swingAxis.z, elbow ? 1.0f : -1.0f) << bend.joint->gameObject().name;
  }
  engine.DestroyImmediate(wave);
}

// Released standing on its feet (a stickman shot where it stands), the body folds onto the ground
// under its own weight: the knees carry everything above them as it kneels. They bend as far as
// their range and no further (before, they folded to 150 degrees against 110), and no limb comes
// off at its anchor; the same for a field thrown by a blast, which lands hard. (Thin limbs may
// still twist some degrees past their small twist ranges, which a stick figure does not show.)
TEST_F(Ragdoll, FallingUnderItsOwnWeightItsJointsHold) {
  sf::SceneObject* wave = engine.CreateObject("Wave");
  wave->transform().SetPosition({-1, 1, 30});
  struct Case {
    const char* name;
    bool thrown;
    float gap;  // the widest any joint may open, units
  };
  for (const Case c : {Case{"standing", false, 0.025f}, Case{"thrown", true, 0.06f}}) {
    SCOPED_TRACE(c.name);
    StickmanRagdoll::explosionCentre = c.thrown ? wave : nullptr;
    std::vector<const sf::ConeTwistJoint*> joints;
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 at((i % 4) * 2.0f, 0.05f, (c.thrown ? 30.0f : 0.0f) + (i / 4) * 2.0f);
      StickmanRagdoll* ragdoll = Held(at);
      ragdoll->Active(c.thrown);
      for (const auto& bone : ragdoll->renderer.Get()->bones) {
        if (const auto* joint = bone.Get()->GetComponent<sf::ConeTwistJoint>()) {
          joints.push_back(joint);
        }
      }
    }
    float bend = 0, gap = 0;  // knees' and elbows' bend past their range (degrees), any gap
    const sf::ConeTwistJoint* worst = nullptr;
    for (int frame = 0; frame < 150; ++frame) {
      Frames(1);
      for (const sf::ConeTwistJoint* joint : joints) {
        const sf::ConeTwistJoint::Reading now = joint->Read();
        gap = std::max(gap, now.gap);
        if (joint->swing1Centre == 0) continue;  // the one-way bends: knees and elbows
        const float past = std::abs(now.swing1 - joint->swing1Centre) - joint->swing1Limit;
        if (past > bend) {
          bend = past;
          worst = joint;
        }
      }
    }
    EXPECT_LT(bend, 15.0f) << worst->gameObject().name;
    EXPECT_LT(gap, c.gap);
  }
  StickmanRagdoll::explosionCentre = {};
  engine.DestroyImmediate(wave);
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
    // The same nudge; the solver's rounding at the two places adds a few thousandths.
    EXPECT_LT(glm::length(a - b), 1e-2f) << "ragdoll " << i;
    EXPECT_LT(glm::length(a), 0.1f);
  }

  // Come to rest, each body is frozen where it lies (kinematic, its colliders off) and costs the
  // simulation nothing; one that did not rest would still be simulated and awake.
  Until(8.0);
  int awake = 0, frozen = 0;
  std::vector<glm::vec3> lying;
  for (StickmanRagdoll* ragdoll : field) {
    for (sf::Rigidbody* body : ragdoll->rbList()) {
      awake += !body->IsSleeping() && !body->isKinematic;
      frozen += body->isKinematic;
    }
    for (sf::Collider* collider : ragdoll->colList()) EXPECT_FALSE(collider->enabled());
    lying.push_back(ragdoll->hips.Get()->transform().position());
  }
  EXPECT_EQ(awake, 0);
  EXPECT_EQ(frozen, 11 * static_cast<int>(field.size()));
  Until(9.0);
  for (size_t i = 0; i < field.size(); ++i) {
    EXPECT_EQ(field[i]->hips.Get()->transform().position(), lying[i]) << "frozen as it lay";
  }
}

// A dead body is frozen only once it lies on the ground: dropped from a monster's height or
// thrown, never at the top of a bounce or in the air, where it would hang for the rest of its
// nine seconds.
TEST_F(Ragdoll, FrozenOnlyOnceDownOnTheGround) {
  sf::SceneObject* wave = engine.CreateObject("Wave");
  wave->transform().SetPosition({2, 1, 0});
  StickmanRagdoll::explosionCentre = wave;
  struct Fall {
    StickmanRagdoll* ragdoll;
    float lowestWhenFrozen = -1;  // the lowest bone's centre as it froze
  };
  std::vector<Fall> falls;
  for (int i = 0; i < 12; ++i) {
    const float height = (i % 3) * 1.5f;  // standing, or carried up a monster
    falls.push_back({Held({(i % 4) * 0.8f, height, (i / 4) * 1.5f})});
    falls.back().ragdoll->Active(i % 2 == 0);
  }
  // Thrown straight up without a spin, at speeds that put the top of the climb anywhere between
  // two looks: there every bone is slow for about 0.06 s.
  for (int i = 0; i < 12; ++i) {
    falls.push_back({Held({6.0f + i * 2.0f, 0, 0})});
    falls.back().ragdoll->Active(false);
    for (sf::Rigidbody* body : falls.back().ragdoll->rbList()) {
      body->SetVelocity({0, 6.0f + 0.2f * i, 0});
    }
  }
  while (engine.time.time() < 6.0) {
    engine.Step(kFrame);
    for (Fall& fall : falls) {
      // Falling as one piece, its bones are kinematic too, but not frozen.
      if (fall.lowestWhenFrozen >= 0 || fall.ragdoll->dropping() ||
          !fall.ragdoll->hips.Get()->isKinematic) {
        continue;
      }
      float lowest = 1e9f;
      for (const sf::Rigidbody* body : fall.ragdoll->rbList()) {
        lowest = std::min(lowest, body->transform().position().y);
      }
      fall.lowestWhenFrozen = lowest;
    }
  }
  for (size_t i = 0; i < falls.size(); ++i) {
    EXPECT_GE(falls[i].lowestWhenFrozen, 0) << "ragdoll " << i << " was never frozen";
    EXPECT_LT(falls[i].lowestWhenFrozen, 0.2f) << "ragdoll " << i << " froze off the ground";
  }
  engine.DestroyImmediate(wave);
}

// Let go above the ground without a throw, a body falls as it hung: it is moved as one piece,
// unsimulated, at the speed of a free fall, and the simulation takes it over just above the
// ground, falling at that speed. Thrown, released on the ground or with nothing under it, it is
// simulated from the start.
TEST_F(Ragdoll, DroppedWithoutAThrowFallsAsOnePieceUntilJustAboveTheGround) {
  sf::SceneObject* wave = engine.CreateObject("Wave");
  wave->transform().SetPosition({40, 3, 0});
  StickmanRagdoll::explosionCentre = wave;
  struct Case {
    const char* name;
    glm::vec3 at;
    bool explode;
    bool dropped;
  };
  for (const Case c : {Case{"from 1.5", {0, 1.5f, 0}, false, true},
                       Case{"from 6", {10, 6, 0}, false, true},
                       Case{"out of the blast's reach", {20, 3, 0}, true, true},
                       Case{"thrown", {40, 3, 2}, true, false},
                       Case{"standing", {0, 0, 10}, false, false},
                       Case{"nothing under it", {300, 3, 0}, false, false}}) {
    SCOPED_TRACE(c.name);
    StickmanRagdoll* ragdoll = Held(c.at);
    const sf::Transform& hips = ragdoll->hips.Get()->transform();
    const sf::Transform& head =
        ragdoll->renderer.Get()->bones[sf::Mesh::kJointedHead].Get()->transform();
    const glm::vec3 start = hips.position();
    const glm::vec3 hung = head.position() - start;
    float mass = 0;
    for (const sf::Rigidbody* body : ragdoll->rbList()) mass += body->mass;
    const float push = -StickmanRagdoll::kDownForce * 0.02f / mass;
    const double released = engine.time.time();
    ragdoll->Active(c.explode);
    EXPECT_EQ(ragdoll->dropping(), c.dropped);
    if (!c.dropped) {
      for (sf::Rigidbody* body : ragdoll->rbList()) EXPECT_FALSE(body->isKinematic);
      Frames(2);
      continue;
    }
    int frames = 0;
    while (ragdoll->dropping() && frames < 300) {
      for (sf::Rigidbody* body : ragdoll->rbList()) ASSERT_TRUE(body->isKinematic);
      for (sf::Collider* collider : ragdoll->colList()) ASSERT_FALSE(collider->enabled());
      EXPECT_LT(glm::length(head.position() - hips.position() - hung), 1e-4f) << "as it hung";
      const float t = static_cast<float>(engine.time.time() - released);
      // A free fall from the speed of the push down the hips get as they are let go (shared by
      // the whole body), within two steps' worth of the closed form (the steps are whole).
      EXPECT_NEAR(hips.position().y, start.y + push * t - 0.5f * 9.81f * t * t,
                  2 * 9.81f * t * 0.02f + 0.01f);
      EXPECT_LT(glm::length(Flat(hips.position() - start)), 1e-4f) << "straight down";
      Frames(1);
      ++frames;
    }
    ASSERT_FALSE(ragdoll->dropping());
    // Taken over just above the ground (its top is at 0), falling as fast as it was moved.
    float lowest = 1e9f;
    for (const sf::Rigidbody* body : ragdoll->rbList()) {
      EXPECT_FALSE(body->isKinematic);
      lowest = std::min(lowest, body->transform().position().y);
    }
    EXPECT_GT(lowest, 0.0f);
    EXPECT_LT(lowest, 1.0f);
    const float t = static_cast<float>(engine.time.time() - released);
    EXPECT_NEAR(ragdoll->hips.Get()->velocity().y, push - 9.81f * t, 9.81f * 0.05f);
    for (sf::Collider* collider : ragdoll->colList()) EXPECT_TRUE(collider->enabled());
    // It lands and lies still like any other.
    Until(engine.time.time() + 4.0);
    EXPECT_TRUE(ragdoll->hips.Get()->isKinematic) << "frozen on the ground";
    EXPECT_LT(ragdoll->hips.Get()->transform().position().y, 0.4f);
  }
  StickmanRagdoll::explosionCentre = {};
  engine.DestroyImmediate(wave);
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
  for (const Case c :
       {Case{0, 0}, Case{-4.9f, 0}, Case{12, 1}, Case{24.9f, 2}, Case{-5.5f, -1}, Case{26, -1}}) {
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
