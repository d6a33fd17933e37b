/*
 * Checks the layer table and the world's ray and overlap queries against positions worked out by
 * hand. The layer tests load tables into state that Layers shares across the whole process, so the
 * one that loads bad text puts the content's table back at its end. The query tests build a small
 * scene, change it through its transforms, colliders or layers, and ask again. Many ask before a
 * frame has run, since a moved collider has to be found at its new place at once, and then once
 * more after a physics step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Layers.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sf::test {
namespace {

using Names = std::vector<std::string>;

class Queries : public ::testing::Test, public PhysicsFixture {};

TEST(LayersTest, ContentNamesTheGameLayers) {
  ASSERT_TRUE(Layers::Load(Resources::Root() / "Layers.json"));
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  for (const char* name : {"Enemy", "juniorMonster", "PointerTarget", "Ragdoll"}) {
    const int layer = Layers::NameToLayer(name);
    // An unknown name gives -1 and \"Default\" has 0, so a name that was really loaded comes out
    // above both.
    ASSERT_GT(layer, 0) << name;
    EXPECT_EQ(Layers::LayerToName(layer), name);
  }
  const int enemy = Layers::NameToLayer("Enemy"), junior = Layers::NameToLayer("juniorMonster");
  // Each layer is one bit of the mask: were the two layers 8 and 9, the value would be 0x100 |
  // 0x200 = 0x300.
  EXPECT_EQ(LayerMask::GetMask({"Enemy", "juniorMonster"}).value, (1u << enemy) | (1u << junior));
  const int ragdoll = Layers::NameToLayer("Ragdoll");
  EXPECT_FALSE(Layers::Collides(ragdoll, ragdoll));
  // A layer that ignores itself still meets the others.
  EXPECT_TRUE(Layers::Collides(ragdoll, 0));

  LogCapture log;
  // An unknown name adds no bit and leaves the bits of the known names alone; the only other trace
  // of it is the warning.
  EXPECT_EQ(LayerMask::GetMask({"Enemy", "NoSuchLayer"}).value, 1u << enemy);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "LayerMask: no layer is named \"NoSuchLayer\""));
}

TEST(LayersTest, BadContentIsReportedAndTheBuiltInTableUsed) {
  // Each text breaks one rule of the table, and the message gives the place as a path with indices
  // from 0, so /layers/2 is the second \"A\". 1e400 is well-formed as a number but beyond a
  // double, whose largest value is about 1.8e308.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[1]", "test: /: expected a JSON object"},
      {R"({"layers": [1e400]})",
       "test: /: expected well-formed JSON, its numbers within a double's range"},
      {R"({"layers": )", "test: /: expected well-formed JSON, its numbers within a double's range"},
      {R"({"layers": ["Default"]})",
       "test: /layers: expected an array of 32 layer names (\"\" for an unused layer)"},
      {R"({"layers": ["Enemy","","","","","","","","","","","","","","","","","","","","","","","","","","","","","","",""]})",
       "test: /layers/0: expected \"Default\""},
      {R"({"layers": ["Default","A","A","","","","","","","","","","","","","","","","","","","","","","","","","","","","",""]})",
       "test: /layers/2: expected a name no other layer has"},
      {R"({"layers": ["Default","A","","","","","","","","","","","","","","","","","","","","","","","","","","","","","",""], "ignoreCollisions": [["A","B"]]})",
       "test: /ignoreCollisions/0: expected names of layers listed in /layers"},
  };
  for (const auto& c : cases) {
    // A capture for each case, so that a message from the case before can't pass for this one's.
    LogCapture log;
    EXPECT_FALSE(Layers::LoadText(c.text, "test"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, std::string(c.message) + "; using the built-in layers"))
        << c.text;
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    // Two of the texts list a layer \"A\" before their mistake is met; a load that fails must not
    // leave it behind.
    EXPECT_EQ(Layers::NameToLayer("A"), -1);
  }
  // The failed loads left the built-in table in place, and a later test in the same process would
  // go on using it.
  ASSERT_TRUE(Layers::Load(Resources::Root() / "Layers.json"));
}

TEST_F(Queries, LayerMaskSelectsWhatRaysAndOverlapsReport) {
  // Three spheres in a row along +x on layers 0, 1 and 2.
  Sphere("zero", {2, 0, 0}, 0.5f, 0);
  Sphere("one", {4, 0, 0}, 0.5f, 1);
  Sphere("two", {6, 0, 0}, 0.5f, 2);
  const struct {
    uint32_t mask;
    const char* ray;
    Names overlap;
  } cases[] = {
      {0b111, "zero", {"zero", "one", "two"}},
      {0b110, "one", {"one", "two"}},
      {0b100, "two", {"two"}},
      {0b1000, "-", {}},
  };
  for (const auto& c : cases) {
    // A sphere whose layer is not in the mask doesn't stop the ray: with 0b110 it passes through
    // \"zero\" at x 2 and reports \"one\" at x 4.
    EXPECT_EQ(RayName({0, 0, 0}, {1, 0, 0}, PhysicsWorld::kInfinity, LayerMask{c.mask}), c.ray);
    // A radius of 2.6 about x 4 covers x 1.4 to 6.6, which takes in all three spheres, so only the
    // mask decides who is listed.
    Names found = Overlap({4, 0, 0}, 2.6f, LayerMask{c.mask});
    // Which colliders are found matters here, not their order, so both lists are sorted before
    // they are compared.
    std::sort(found.begin(), found.end());
    Names expected = c.overlap;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << c.mask;
  }
  // The first sphere's near side is at x 2 - 0.5 = 1.5, so this length and the next end 0.1 on
  // either side of it.
  EXPECT_EQ(RayName({0, 0, 0}, {1, 0, 0}, 1.4f), "-");  // ends short of the first sphere
  EXPECT_EQ(RayName({0, 0, 0}, {1, 0, 0}, 1.6f), "zero");
}

TEST_F(Queries, RayHitsReportPointNormalAndDistanceForEachShape) {
  auto* box = With<BoxCollider>(Object("box", {0, 0, 10}));
  box->size = {2, 2, 2};
  // A size of 2 along z, scaled by 2, is 4 long, with half of it on each side of z 10.
  box->transform().SetLocalScale({1, 1, 2});               // the box reaches from z 8 to 12
  Sphere("sphere", {5, 0, 10}, 1.0f)->center = {0, 1, 0};  // centred at (5, 1, 10)
  auto* capsule = With<CapsuleCollider>(Object("capsule", {-5, 0, 10}));
  capsule->radius = 0.5f;
  // The height takes in the round ends: 3 / 2 = 1.5 to each side of x -5, not 1.5 plus the radius.
  capsule->height = 3.0f;
  capsule->direction = CapsuleCollider::X;  // caps at x -6.5 and -3.5
  capsule->transform().SetEulerAngles({0, 0, 0});
  const struct {
    glm::vec3 origin, direction;
    const char* name;
    glm::vec3 point, normal;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}, "box", {0, 0, 8}, {0, 0, -1}},
      {{0, 5, 10}, {0, -1, 0}, "box", {0, 1, 10}, {0, 1, 0}},
      {{5, 1, 0}, {0, 0, 1}, "sphere", {5, 1, 9}, {0, 0, -1}},
      {{-10, 0, 10}, {1, 0, 0}, "capsule", {-6.5f, 0, 10}, {-1, 0, 0}},
      {{-5, 3, 10}, {0, -1, 0}, "capsule", {-5, 0.5f, 10}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(c.origin, c.direction, hit)) << c.name;
    EXPECT_EQ(hit.gameObject->name, c.name);
    EXPECT_EQ(&hit.collider->gameObject(), hit.gameObject);
    EXPECT_NEAR(glm::length(hit.point - c.point), 0, 1e-4f) << c.name;
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-4f) << c.name;
    EXPECT_NEAR(hit.distance, glm::length(c.point - c.origin), 1e-4f);
  }
  // Shared by both misses below, neither of which may leave a collider in it.
  RaycastHit untouched;
  EXPECT_FALSE(world.Raycast({0, 0, 10}, {0, 0, 1}, untouched));  // starts inside the box
  // A direction of zero length points nowhere and counts as a miss.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, untouched));
  EXPECT_EQ(untouched.collider, nullptr);
}

TEST_F(Queries, OverlapListsEachColliderOnceInAStableOrder) {
  // One object with two colliders, and a tree whose members share one broad-phase entry.
  SceneObject* pair = Object("pair", {0, 0, 0});
  With<SphereCollider>(pair)->radius = 0.4f;
  auto* capsule = With<CapsuleCollider>(pair);
  capsule->radius = 0.2f;
  capsule->height = 2.0f;
  SceneObject* monster = Object("monster", {0.5f, 0, 0});
  for (int i = 0; i < 5; ++i)
    Sphere("holder" + std::to_string(i), {0.5f, 0.1f * i, 0}, 0.1f, 0, &monster->transform());
  std::vector<Collider*> first;
  // Two colliders on the pair and five holders. The farthest, holder4 at (0.5, 0.4), has its
  // centre sqrt(0.09 + 0.16) = 0.5 away, and its own radius brings its surface 0.1 inside the
  // reach.
  ASSERT_EQ(world.OverlapSphere({0.2f, 0, 0}, 0.5f, first), 7);
  for (size_t i = 0; i < first.size(); ++i) {
    for (size_t j = 0; j < i; ++j) EXPECT_NE(first[i], first[j]);
  }
  // Steps in which nothing moves must not reorder the result; the comparison below is of whole
  // lists, order included.
  Frames(3);
  std::vector<Collider*> again;
  world.OverlapSphere({0.2f, 0, 0}, 0.5f, again);
  EXPECT_EQ(again, first);
  // Colliders are grouped by the root they hang under, so seven of them make only two units.
  EXPECT_EQ(world.unitCount(), 2);  // the pair's object and the monster's tree
  EXPECT_TRUE(Overlap({0, 10, 0}, 1).empty());
}

TEST_F(Queries, MovingAParentMovesItsChildrensCollidersAtOnce) {
  SceneObject* monster = Object("monster", {0, 0, 0});
  SceneObject* arm = Object("arm", {0, 0, 0}, 0, &monster->transform());
  Sphere("hand", {0, 2, 0}, 0.25f, 0, &arm->transform());
  Frames(1);
  EXPECT_EQ(Overlap({0, 2, 0}, 0.1f), (Names{"hand"}));

  monster->transform().SetPosition({10, 0, 0});  // no physics step in between
  EXPECT_TRUE(Overlap({0, 2, 0}, 0.1f).empty());
  EXPECT_EQ(Overlap({10, 2, 0}, 0.1f), (Names{"hand"}));
  // A quarter turn about z takes the hand's (0, 2) to (-2, 0), and from the monster at x 10 that
  // is x 8.
  arm->transform().SetLocalEulerAngles({0, 0, 90});  // the hand swings to the -x side
  EXPECT_EQ(Overlap({8, 0, 0}, 0.1f), (Names{"hand"}));
  EXPECT_EQ(RayName({8, 5, 0}, {0, -1, 0}), "hand");
  monster->transform().SetLocalScale({2, 2, 2});  // the hand doubles, twice as far out
  Frames(1);
  EXPECT_EQ(Overlap({6, 0, 0}, 0.3f), (Names{"hand"}));
  // The hand now covers x 5.5 to 6.5. With its old radius of 0.25 it would end at 6.25, and this
  // probe, which begins at 6.4, would miss it.
  EXPECT_EQ(Overlap({6.45f, 0, 0}, 0.05f), (Names{"hand"}));  // within the doubled radius
}

// Colliders on a root and directly under it keep their place in the root's unit while only the
// root moves; every other kind of change must still reach the next query.
TEST_F(Queries, CollidersOnAndUnderAMovingRootFollowEveryKindOfChange) {
  SceneObject* monster = Object("monster", {0, 0, 0});
  SceneObject* other = Object("other", {0, 0, 0});
  SceneObject* rider = Object("rider", {0, 0, 0});
  SphereCollider* holder = Sphere("holder", {1, 0, 0}, 0.2f, 0, &monster->transform());
  auto* own = With<SphereCollider>(monster);
  own->radius = 0.2f;
  own->center = {0, 1, 0};
  Frames(1);
  Transform& root = monster->transform();
  Transform& place = holder->transform();
  // The steps build on one another: each starts from the transforms the last one left, so moving
  // or dropping one changes the places expected after it.
  const struct {
    const char* change;
    std::function<void()> apply;
    glm::vec3 holderAt, ownAt;
  } steps[] = {
      {"root moves",
       [&] {
         root.SetPosition({5, 0, 0});
       },
       {6, 0, 0},
       {5, 1, 0}},
      {"root turns",
       [&] {
         // A quarter turn about z takes the holder's (1, 0) to (0, 1) and the root's own offset
         // (0, 1) to (-1, 0); with the root at x 5 that gives (5, 1) and (4, 0).
         root.SetLocalEulerAngles({0, 0, 90});
       },
       {5, 1, 0},
       {4, 0, 0}},
      {"holder moves in the root",
       [&] {
         // The root is turned back first, so that the holder's 2 along x is world x again: 5 + 2 =
         // 7.
         root.SetLocalEulerAngles({0, 0, 0});
         place.SetLocalPosition({2, 0, 0});
       },
       {7, 0, 0},
       {5, 1, 0}},
      {"holder turns with an offset of zero, then the root moves",
       [&] {
         // The sphere sits on the holder's centre, so this turn alone moves nothing; the root's
         // move after it must still carry the holder along.
         place.SetLocalEulerAngles({0, 90, 0});
         root.SetPosition({0, 0, 0});
       },
       {2, 0, 0},
       {0, 1, 0}},
      {"root scales",
       [&] {
         root.SetLocalScale({2, 2, 2});
       },
       {4, 0, 0},
       {0, 2, 0}},
      {"holder scales",
       [&] {
         // Grows the sphere to 0.2 * 2 * 1.5 = 0.6 where it stands, since its centre has no offset
         // to be scaled.
         place.SetLocalScale({1.5f, 1.5f, 1.5f});
       },
       {4, 0, 0},
       {0, 2, 0}},
      {"holder keeps its local place under another root",
       [&] {
         root.SetLocalScale({1, 1, 1});
         // With false the holder keeps its local (2, 0, 0) instead of its world place, so it goes
         // wherever the new parent goes: (2, 0, 9) once that has moved.
         place.SetParent(&other->transform(), false);
         other->transform().SetPosition({0, 0, 9});
       },
       {2, 0, 9},
       {0, 1, 0}},
      {"holder comes back, then the root goes under a rider",
       [&] {
         place.SetParent(&root, false);
         // The root stops being one here: its colliders now belong to the rider's tree and have to
         // follow a transform that carries no collider itself.
         root.SetParent(&rider->transform(), false);
         rider->transform().SetPosition({0, 5, 0});
       },
       {2, 5, 0},
       {0, 6, 0}},
      {"the rider moves",
       [&] {
         rider->transform().SetPosition({0, -5, 0});
       },
       {2, -5, 0},
       {0, -4, 0}},
  };
  for (const auto& step : steps) {
    step.apply();
    // Seen by a query at once, and still after a frame with its physics step.
    for (int frame = 0; frame < 2; ++frame) {
      // The whole list is compared, so finding the other sphere at this place, or both, fails as
      // well.
      EXPECT_EQ(Overlap(step.holderAt, 0.05f), (Names{"holder"})) << step.change << " " << frame;
      EXPECT_EQ(Overlap(step.ownAt, 0.05f), (Names{"monster"})) << step.change << " " << frame;
      Frames(1);
    }
  }
}

// A holder on a bone of a walking monster moves a little every step, mostly less than the slack of
// its leaf in the monster's tree: queries find it where it is after every small move, and never
// where it was.
TEST_F(Queries, ACollidersSmallMovesUnderAMovingParentAreSeenEachTime) {
  SceneObject* monster = Object("monster", {0, 0, 0});
  Sphere("anchor", {-3, 0, 0}, 0.2f, 0, &monster->transform());  // the unit has two members
  SceneObject* bone = Object("bone", {0, 1, 0}, 0, &monster->transform());
  Sphere("holder", {0, 1, 0}, 0.1f, 0, &bone->transform());
  Frames(1);
  glm::vec3 at{0, 1, 0};
  for (int step = 1; step <= 40; ++step) {
    const glm::vec3 was = at;
    // At most 0.045 or so at a time, but 1.6 along x over the loop, eight times the holder's
    // width, so being slightly behind can't go unnoticed for long.
    at += glm::vec3(0.04f, 0.01f * static_cast<float>(step % 3), 0);
    bone->transform().SetPosition(at);
    EXPECT_EQ(Overlap(at, 0.01f), (Names{"holder"})) << "step " << step;
    // The old centre is still inside the holder after so small a move, so the probe stands 0.12
    // further back: at least 0.16 from the new centre, against a reach of 0.1 + 0.01.
    EXPECT_TRUE(Overlap(was - glm::vec3(0.12f, 0, 0), 0.01f).empty()) << "step " << step;
    // Three moves out of four are followed by no frame before the next, so the queries meet both
    // stepped and unstepped moves.
    if (step % 4 == 0) Frames(1);
  }
}

// A collider off its object's centre, on a turned and scaled object under an unevenly scaled
// bone that turns and travels with its monster: every query finds it where its transforms put it,
// also where it swings out past the place the monster's colliders covered before (the monster's
// bounds follow its moved colliders).
TEST_F(Queries, AnOffCentreColliderUnderATurningScaledBoneIsWhereItsTransformsPutIt) {
  SceneObject* monster = Object("monster", {0, 0, 0});
  Sphere("chest", {0, 0, 0}, 0.2f, 0, &monster->transform());  // the unit has two members
  SceneObject* bone = Object("bone", {0, 1, 0}, 0, &monster->transform());
  bone->transform().SetLocalScale({1, 2, 1});
  SceneObject* holder = Object("holder", {0, 0, 0}, 0, &bone->transform());
  holder->transform().SetLocalPosition({0.5f, 0.5f, 0});
  holder->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
  holder->transform().SetLocalEulerAngles({0, 0, 30});
  auto* sphere = With<SphereCollider>(holder);
  sphere->radius = 0.1f;
  sphere->center = {0, 1, 0};
  Frames(1);
  // The sphere stays round under an uneven scale, so one factor has to serve for all its
  // directions.
  const float radius = 0.1f * 3;  // times the largest of its world scale (1.5, 3, 1.5)
  for (int step = 0; step < 12; ++step) {
    bone->transform().SetLocalEulerAngles({0, step * 30.0f, step * 15.0f});
    monster->transform().SetPosition({step * 0.5f, 0, 0});
    // Worked out from the transforms after both moves, so it takes in the offset, the holder's
    // turn and the uneven scale without going through the world.
    const glm::vec3 at = holder->transform().TransformPoint(sphere->center);
    EXPECT_EQ(Overlap(at, 0.01f), (Names{"holder"})) << "step " << step;
    // The probe's near side is 0.04 above the sphere's top, so a radius taken too large by more
    // than that would be caught.
    EXPECT_TRUE(Overlap(at + glm::vec3(0, radius + 0.05f, 0), 0.01f).empty()) << "step " << step;
    RaycastHit hit;
    // From 5 above the centre the ray meets the top of the sphere after 5 - 0.3 = 4.7.
    ASSERT_TRUE(world.Raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, hit)) << "step " << step;
    EXPECT_EQ(hit.gameObject, holder) << "step " << step;
    EXPECT_NEAR(hit.distance, 5 - radius, 1e-4f) << "step " << step;
    if (step % 3 == 2) Frames(1);
  }
}

// Runs a script in its physics step, as projectiles and triggers do.
class StepScript : public Component {
 public:
  std::function<void()> onStep;
  void OnPhysicsStep() override {
    // Empty until a test sets it, and again once the script has cleared it to run a single time.
    if (onStep) onStep();
  }
};

// Queries inside a physics step, between moves of objects without colliders (a bullet moving
// before its overlap): a collider moved in between, also through a parent that is moved twice
// before anything reads it, is seen by the very next query.
TEST_F(Queries, QueriesInAPhysicsStepSeeMovesMadeEarlierInTheStep) {
  SceneObject* monster = Object("monster", {0, 0, 0});
  SceneObject* arm = Object("arm", {0, 0, 0}, 0, &monster->transform());
  Sphere("hand", {0, 1, 0}, 0.2f, 0, &arm->transform());
  SceneObject* bullet = Object("bullet", {0, 0, -5});
  Frames(1);
  Transform& root = monster->transform();
  Transform& joint = arm->transform();
  const struct {
    const char* change;
    std::function<void()> apply;
    glm::vec3 handAt, handLeft;
  } steps[] = {
      {"nothing with a collider moves", [] {}, {0, 1, 0}, {0, 5, 0}},
      {"the root moves",
       [&] {
         root.SetPosition({3, 0, 0});
       },
       {3, 1, 0},
       {0, 1, 0}},
      {"the arm moves twice unread",
       [&] {
         // Only the last of the two counts: the root at x 3, the arm's (0, 0, 2) and the hand's
         // (0, 1, 0) give (3, 1, 2). The first move alone would have put the hand at (4, 1, 0),
         // which is the place checked to be empty.
         joint.SetLocalPosition({1, 0, 0});
         joint.SetLocalPosition({0, 0, 2});
       },
       {3, 1, 2},
       {4, 1, 0}},
      {"the arm turns, then the root moves",
       [&] {
         // The turn takes the hand's (0, 1, 0) to (-1, 0, 0); with the arm 2 along z and the root
         // back at the origin, that is (-1, 0, 2).
         joint.SetLocalEulerAngles({0, 0, 90});
         root.SetPosition({0, 0, 0});
       },
       {-1, 0, 2},
       {3, 1, 2}},
  };
  std::vector<std::string> seen;
  auto* script = With<StepScript>(bullet);
  script->onStep = [&] {
    for (const auto& step : steps) {
      // The bullet has no collider, so its moves change nothing a query can find. They come before
      // the change, after it and between the two queries, where they must not hide the hand's
      // move.
      bullet->transform().Translate({0, 0, 0.1f});
      step.apply();
      bullet->transform().Translate({0, 0, 0.1f});
      const bool there = Overlap(step.handAt, 0.05f) == Names{"hand"};
      bullet->transform().Translate({0, 0, 0.1f});
      const bool gone = Overlap(step.handLeft, 0.05f).empty();
      // Kept as text and compared after the frame, so that one failure shows the outcome of every
      // step.
      seen.push_back(std::string(step.change) + (there ? " there" : " missing") +
                     (gone ? "" : ", still at the old place"));
    }
    // Has to stay the last statement: it destroys the very function that is running, captures
    // included.
    script->onStep = nullptr;
  };
  Frames(1);
  EXPECT_EQ(seen, (Names{"nothing with a collider moves there", "the root moves there",
                         "the arm moves twice unread there",
                         "the arm turns, then the root moves there"}));
}

TEST_F(Queries, DisabledCollidersAndInactiveObjectsVanish) {
  SphereCollider* sphere = Sphere("ball", {0, 0, 0});
  SceneObject* parent = Object("parent", {3, 0, 0});
  Sphere("child", {3, 0, 0}, 0.5f, 0, &parent->transform());
  sphere->SetEnabled(false);
  parent->SetActive(false);
  // No frame has run since the switches, so both kinds of absence, a disabled collider and an
  // inactive parent, must work at once.
  EXPECT_TRUE(Overlap({1.5f, 0, 0}, 2).empty());
  EXPECT_EQ(RayName({-5, 0, 0}, {1, 0, 0}), "-");
  EXPECT_EQ(world.colliderCount(), 0);
  sphere->SetEnabled(true);
  parent->SetActive(true);
  EXPECT_EQ(Overlap({1.5f, 0, 0}, 2).size(), 2u);
  // Gives the ball a second collider and takes it away at once, so that the object destroyed next
  // has already lost one of its two.
  engine.DestroyImmediate(
      sphere->gameObject().transform().gameObject().AddComponent<BoxCollider>());
  // Destroy gets a frame to take effect before the world is asked, where DestroyImmediate above
  // needs none.
  engine.Destroy(&sphere->gameObject());
  Frames(1);
  EXPECT_EQ(Overlap({1.5f, 0, 0}, 2), (Names{"child"}));
}

TEST_F(Queries, LayerAndShapeEditsAreSeenInTheNextFrame) {
  SphereCollider* sphere = Sphere("ball", {0, 0, 0}, 0.5f, 0);
  sphere->gameObject().layer = 3;
  sphere->radius = 2;
  // Edits to the layer and the shape are looked for only after a frame, unlike the moves of a
  // transform, which queries see at once.
  Frames(1);
  // The probe covers x 1.7 to 1.9: inside the new radius of 2 and well outside the old 0.5, so a
  // hit on layer 3 proves both edits. The next line makes sure that the old layer was given up.
  EXPECT_EQ(Overlap({1.8f, 0, 0}, 0.1f, LayerMask::Of(3)), (Names{"ball"}));
  EXPECT_TRUE(Overlap({1.8f, 0, 0}, 0.1f, LayerMask::Of(0)).empty());
}

TEST_F(Queries, TemplateCopiesRegisterOnTheirOwn) {
  SceneObject* original = Object("stickman", {0, 0, 0});
  With<CapsuleCollider>(original);
  SceneObject* copy = engine.Instantiate(*original, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  // The copy's collider counts at once, with no frame run since it was made.
  EXPECT_EQ(world.colliderCount(), 2);
  EXPECT_EQ(RayName({5, 5, 0}, {0, -1, 0}), "stickman");
  engine.DestroyImmediate(original);
  // Both objects bear the same name, so the place tells them apart: the copy at x 5 outlives its
  // original, whose own place at x 0 is empty.
  EXPECT_EQ(RayName({5, 5, 0}, {0, -1, 0}), "stickman");
  EXPECT_EQ(RayName({0, 5, 0}, {0, -1, 0}), "-");
  (void)copy;
}

}  // namespace
}  // namespace sf::test
