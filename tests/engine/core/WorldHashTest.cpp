/*
 * Checks that WorldHash::Of gives equal numbers for equal worlds and different ones once something
 * that counts has changed. HashOf builds a fresh SmallWorld, applies an optional change and
 * returns the hash, so results from separate engines can be compared. Names, activity, placement,
 * creation order and the random generator's state count; template objects and destroyed ones do
 * not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldHash.h"

namespace sf::test {
namespace {

// A parent with a child and a sibling, the way a level's objects hang together.
struct SmallWorld {
  // The fixed default seed matters because the generator's state is part of the hash: worlds
  // seeded differently would not match.
  explicit SmallWorld(uint64_t seed = 3) {
    engine.random.Seed(seed);
    parent = engine.CreateObject("rig");
    child = engine.CreateObject("gun", &parent->transform());
    sibling = engine.CreateObject("marker");
    parent->transform().SetLocalPosition({1, 2, 3});
    child->transform().SetLocalPosition({0, 1, 0});
    sibling->transform().SetLocalEulerAngles({0, 45, 0});
  }
  uint64_t Hash() const { return WorldHash::Of(engine); }

  // The three objects below belong to this engine, so their pointers are good no longer than this
  // struct.
  Engine engine;
  SceneObject* parent = nullptr;
  SceneObject* child = nullptr;
  SceneObject* sibling = nullptr;
};

// One engine exists at a time: each world is built, hashed and gone before the next.
uint64_t HashOf(const std::function<void(SmallWorld&)>& change = {}) {
  SmallWorld world;
  // Calling an empty std::function throws, and empty is the default here.
  if (change) change(world);
  return world.Hash();
}

TEST(WorldHash, TheSameWorldHashesTheSameInEveryEngineAndHashingChangesNothing) {
  const uint64_t hash = HashOf();
  EXPECT_EQ(hash, HashOf());
  uint32_t drawnAfterHashing = 0;
  HashOf([&](SmallWorld& w) {
    EXPECT_EQ(w.Hash(), hash);
    EXPECT_EQ(w.Hash(), hash);  // reading world placements fills caches, never values
    // Drawn after two hashes. The fresh world below draws without hashing first, so equal numbers
    // show that hashing takes nothing from the generator.
    drawnAfterHashing = w.engine.random.NextUInt();
  });
  // Built after HashOf has returned and its engine is gone, as two may not exist together.
  SmallWorld fresh;
  EXPECT_EQ(fresh.engine.random.NextUInt(), drawnAfterHashing);
}

// Each change a run can make to what a player sees or what comes next changes the hash.
TEST(WorldHash, EachKindOfDifferenceChangesTheHash) {
  const std::vector<std::pair<std::string, std::function<void(SmallWorld&)>>> changes{
      {"a name", [](SmallWorld& w) { w.sibling->name = "marker2"; }},
      {"an object switched off", [](SmallWorld& w) { w.child->SetActive(false); }},
      {"a world position through the parent only",
       [](SmallWorld& w) {
         // A shift of 0.0001 is several hundred float steps at 3, small to the eye but distinct in
         // the stored value. The child's local values stay as they were.
         w.parent->transform().SetLocalPosition({1, 2, 3.0001f});
       }},
      {"a rotation",
       [](SmallWorld& w) {
         w.child->transform().SetLocalEulerAngles({0, 0, 1});
       }},
      {"the least float step",
       [](SmallWorld& w) {
         // The smallest float above 0, which any rounding before hashing would lose.
         w.sibling->transform().SetLocalPosition({std::nextafter(0.0f, 1.0f), 0, 0});
       }},
      {"a number drawn", [](SmallWorld& w) { w.engine.random.NextUInt(); }},
      {"another seed", [](SmallWorld& w) { w.engine.random.Seed(4); }},
      {"one more object", [](SmallWorld& w) { w.engine.CreateObject("extra"); }},
  };
  const uint64_t baseline = HashOf();
  // Every change gets a world of its own, so the changes do not add up and each must alter the
  // hash alone.
  for (const auto& [what, change] : changes) EXPECT_NE(HashOf(change), baseline) << what;
}

uint64_t HashOfObjects(const std::vector<std::string>& names) {
  Engine engine;
  for (const std::string& name : names) engine.CreateObject(name);
  return WorldHash::Of(engine);
}

TEST(WorldHash, CreationOrderCountsAndNamesDoNotRunIntoEachOther) {
  EXPECT_NE(HashOfObjects({"a", "b"}), HashOfObjects({"b", "a"}));
  // Both lists join to "abc", so hashing the bare characters in a row could not tell them apart;
  // the boundary between names has to count as well.
  EXPECT_NE(HashOfObjects({"ab", "c"}), HashOfObjects({"a", "bc"}));
}

TEST(WorldHash, TemplatesAndDestroyedObjectsDoNotCount) {
  SmallWorld world;
  const uint64_t before = world.Hash();
  SceneObject* stored = world.engine.CreateObjectIn(world.engine.scenes.templateScene(), "Spider");
  EXPECT_EQ(world.Hash(), before);
  // Neither adding an object to the template scene nor moving it there shows in the hash.
  stored->transform().SetLocalPosition({5, 5, 5});
  EXPECT_EQ(world.Hash(), before);

  SceneObject* shot = world.engine.CreateObject("shot");
  EXPECT_NE(world.Hash(), before);
  world.engine.DestroyImmediate(shot);
  world.engine.FlushDestroys();
  // The earlier value comes back exactly, so an object that came and went leaves no trace in the
  // hash.
  EXPECT_EQ(world.Hash(), before);
}

TEST(WorldHash, TextIsSixteenHexDigits) {
  // Eight digits are padded with eight leading zeros; the 0x prefix is not among the sixteen.
  EXPECT_EQ(WorldHash::Text(0x1234abcdULL), "0x000000001234abcd");
}

}  // namespace
}  // namespace sf::test
