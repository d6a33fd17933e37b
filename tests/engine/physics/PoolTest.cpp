#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sf::test {
namespace {

// Hidden chains of three jointed capsules hanging from a kinematic ball, as a ragdoll waits on its
// holder: nothing of them is in the world until they are shown.
class Pool : public ::testing::Test, public PhysicsFixture {
 public:
  struct Chain {
    SceneObject* root = nullptr;
    Rigidbody* anchor = nullptr;
    std::vector<Rigidbody*> bones;
    std::vector<Collider*> colliders;
  };
  static constexpr PhysicsWorld::Room kChain{4, 4, 3};  // colliders, bodies, joints

  Chain Hidden(glm::vec3 at) {
    Chain chain;
    chain.root = Object("chain", at);
    chain.root->SetActive(false);
    SceneObject* top = Object("top", at, 0, &chain.root->transform());
    chain.colliders.push_back(With<SphereCollider>(top));
    chain.anchor = With<Rigidbody>(top);
    chain.anchor->isKinematic = true;
    Rigidbody* above = chain.anchor;
    for (int i = 0; i < 3; ++i) {
      SceneObject* bone = Object("bone", at - glm::vec3(0, 0.5f + i, 0), 0, &chain.root->transform());
      auto* capsule = With<CapsuleCollider>(bone);
      capsule->radius = 0.1f;
      capsule->height = 1.0f;
      chain.colliders.push_back(capsule);
      chain.bones.push_back(With<Rigidbody>(bone));
      auto* joint = With<ConeTwistJoint>(bone);
      joint->connectedBody = above;
      joint->anchor = {0, 0.5f, 0};
      joint->axis = {0, 1, 0};
      joint->swingAxis = {1, 0, 0};
      above = chain.bones.back();
    }
    return chain;
  }
  // The widest gap between a bone's top and the bone (or ball) above it.
  static float WidestGap(const Chain& chain) {
    float widest = 0;
    glm::vec3 above = chain.anchor->transform().position();
    for (const Rigidbody* bone : chain.bones) {
      const glm::vec3 top = bone->transform().TransformPoint({0, 0.5f, 0});
      widest = std::max(widest, glm::length(top - above));
      above = bone->transform().TransformPoint({0, -0.5f, 0});
    }
    return widest;
  }
  static size_t Starting(const LogCapture& log, std::string_view start) {
    size_t count = 0;
    for (const LogLine& line : log.Lines()) count += line.text.starts_with(start);
    return count;
  }
  static bool Same(const PhysicsWorld::Room& a, const PhysicsWorld::Room& b) {
    return a.colliders == b.colliders && a.bodies == b.bodies && a.joints == b.joints;
  }
};

// Shown, a chain takes its slots from the room; hidden, its bodies and joints come back, and its
// colliders once they are released. Shown again somewhere else, its joints are made anew there:
// the chain hangs from its ball, not from where it hung before.
TEST_F(Pool, ReservedRoomIsTakenAndGivenBackAndJointsAreMadeAnew) {
  LogCapture log;
  world.Reserve({2 * kChain.colliders, 2 * kChain.bodies, 2 * kChain.joints});
  const PhysicsWorld::Room full = world.freeRoom();
  EXPECT_TRUE(Same(full, {8, 8, 6}));

  Chain chain = Hidden({0, 10, 0});
  EXPECT_TRUE(Same(world.freeRoom(), full));
  chain.root->SetActive(true);
  EXPECT_TRUE(Same(world.freeRoom(), {4, 4, 3}));
  chain.bones.back()->AddForce({4, 0, 0}, ForceMode::VelocityChange);
  Frames(30);
  EXPECT_LT(WidestGap(chain), 0.05f);

  chain.root->SetActive(false);
  EXPECT_TRUE(Same(world.freeRoom(), {4, 8, 6}));  // disabled colliders keep their slots
  for (Collider* collider : chain.colliders) world.ReleaseCollider(*collider);
  EXPECT_TRUE(Same(world.freeRoom(), full));

  chain.root->transform().SetPosition({20, 0, 0});
  chain.root->SetActive(true);
  EXPECT_TRUE(Same(world.freeRoom(), {4, 4, 3}));
  Frames(30);
  EXPECT_LT(WidestGap(chain), 0.05f);
  EXPECT_NEAR(chain.bones[0]->transform().position().x, 20, 0.5f);
  EXPECT_EQ(Starting(log, "Physics pool full"), 0u);
}

// Beyond the room, more slots are made (the third chain still hangs) and the world says so once
// for each kind, however many more it makes.
TEST_F(Pool, AFullRoomIsLoggedOnceAndStillWorks) {
  LogCapture log;
  world.Reserve({2 * kChain.colliders, 2 * kChain.bodies, 2 * kChain.joints});
  std::vector<Chain> chains;
  for (int i = 0; i < 4; ++i) chains.push_back(Hidden({i * 5.0f, 10, 0}));
  for (int i = 0; i < 2; ++i) chains[i].root->SetActive(true);
  EXPECT_EQ(Starting(log, "Physics pool full"), 0u);
  for (int i = 2; i < 4; ++i) chains[i].root->SetActive(true);
  Frames(30);
  EXPECT_EQ(Starting(log, "Physics pool full: every collider slot"), 1u);
  EXPECT_EQ(Starting(log, "Physics pool full: every body slot"), 1u);
  EXPECT_EQ(Starting(log, "Physics pool full: every joint slot"), 1u);
  for (const Chain& chain : chains) EXPECT_LT(WidestGap(chain), 0.05f);
}

// A broad-phase entry left empty after holding many colliders (a monster's coat destroyed at a
// level's end, a many-collider body switched off) gives back its room and is taken by whatever
// comes next: a body of one collider and a small static group. Each works in it as in a new one,
// and nothing of what it held before is found.
TEST_F(Pool, AnEntryLeftEmptyAfterManyCollidersServesTheNextOnes) {
  With<BoxCollider>(Object("floor", {0, -0.5f, 0}))->size = {100, 1, 100};
  struct Case {
    const char* name;
    bool body;  // the many colliders are one body's own, or children of one static root
  };
  for (const Case& c : {Case{"static coat", false}, Case{"coated body", true}}) {
    SCOPED_TRACE(c.name);
    SceneObject* coat = Object("coat", {0, 5, 0});
    for (int i = 0; i < 40; ++i) {
      if (c.body) {
        With<SphereCollider>(coat)->center = {i * 0.5f - 10, 0, 0};
      } else {
        Sphere("bead", {i * 0.5f - 10, 5, 0}, 0.5f, 0, &coat->transform());
      }
    }
    if (c.body) With<Rigidbody>(coat)->isKinematic = true;
    Frames(1);
    EXPECT_NE(RayName({-10, 20, 0}, {0, -1, 0}), "floor");
    engine.Destroy(coat);
    Frames(1);

    // The body first, so that it takes the entry the coat left.
    SceneObject* ballObject = Object("ball", {-10, 8, 0});  // above where the coat was
    With<Rigidbody>(ballObject);
    auto* ball = With<SphereCollider>(ballObject);
    ball->radius = 0.5f;
    SceneObject* fence = Object("fence", {8, 0.5f, 0});
    for (int i = 0; i < 3; ++i) Sphere("post", {8, 0.5f, i * 2.0f}, 0.5f, 0, &fence->transform());
    Frames(120);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);  // fell onto the floor, nothing else
    EXPECT_EQ(RayName({2, 20, 0}, {0, -1, 0}), "floor");       // where the coat was
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RayName({8, 20, i * 2.0f}, {0, -1, 0}), "post");
    EXPECT_EQ(Overlap({8, 0.5f, 4}, 0.2f), std::vector<std::string>{"post"});
    engine.DestroyImmediate(ballObject);
    engine.DestroyImmediate(fence);
  }
}

}  // namespace
}  // namespace sf::test
