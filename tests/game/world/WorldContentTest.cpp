/*
 * Guards the shipped world content against edits that would load but break play. Templates are
 * loaded by path and their objects inspected in place, with no copies spawned and no frames run.
 * One test walks the platforms of the environment row, the other compares the effect and number
 * tables with the enums that the code looks entries up by.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/flow/GameManager.h"
#include "game/framework/GameContent.h"
#include "game/world/DamageIndicator.h"
#include "game/world/InfinityEnviorement.h"
#include "game/world/ParticleManager.h"
#include "game/world/PlatformMover.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {
namespace {

// The shipped world content: what the game needs of it and a designer could break by an edit.
class WorldContent : public ::testing::Test, public sf::test::EngineFixture {
 protected:
  WorldContent() { RegisterGameContent(); }
  // Returns null when the path does not load, so each caller asserts on the result first. The
  // object belongs to the loaded template and must not be changed or destroyed here.
  sf::SceneObject* Root(const std::string& path) {
    sf::ObjectTemplate* loaded = engine.resources.Load<sf::ObjectTemplate>(path);
    return loaded != nullptr ? loaded->root() : nullptr;
  }
  // Counts the object itself and then its whole subtree, so a tagged root with one tagged
  // descendant gives 2.
  static int CountTagged(const sf::Transform& at, const std::string& tag) {
    int count = at.gameObject().CompareTag(tag) ? 1 : 0;
    for (const sf::Transform* child : at.children()) count += CountTagged(*child, tag);
    return count;
  }
};

TEST_F(WorldContent, EveryEnvironmentIsARideablePlatform) {
  // Starts capturing before the load, so that the final check also covers messages logged while
  // the content is read.
  sf::LogCapture log;
  sf::SceneObject* row = Root("World/Environment");
  ASSERT_NE(row, nullptr);
  const auto* infinity = row->GetComponent<InfinityEnviorement>();
  ASSERT_NE(infinity, nullptr);
  ASSERT_EQ(infinity->platformPrefs.size(), 3u);
  for (const sf::ObjectTemplate* platform : infinity->platformPrefs) {
    ASSERT_NE(platform, nullptr);
    const sf::SceneObject& root = *platform->root();
    SCOPED_TRACE(root.name);
    const auto* mover = root.GetComponent<PlatformMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->parentPoint);
    // The row spaces platforms by their z scale; the props sit in metres under a child that
    // undoes it, so a platform of length L has z scale L and its layout 1/L.
    const float length = root.transform().localScale().z;
    EXPECT_GT(length, 10);
    const sf::Transform* layout = root.transform().Find("Layout");
    ASSERT_NE(layout, nullptr);
    // The two z scales must cancel out: a platform of length 30 needs a layout scale of 1/30,
    // otherwise its props would be stretched or squashed along z.
    EXPECT_NEAR(layout->localScale().z * length, 1, 1e-5f);
  }
  // Tied to index 0, so reordering the platform list can fail this check even when no platform has
  // changed.
  EXPECT_GE(CountTagged(infinity->platformPrefs[0]->root()->transform(), "BeachHighPoint"), 1);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(WorldContent, EveryEffectTypeAndColourTheGameUsesHasAnEntry) {
  sf::SceneObject* effects = Root("World/Effects");
  ASSERT_NE(effects, nullptr);
  std::set<ParticleManager::ParticleType> types;
  for (const auto& entry : effects->GetComponent<ParticleManager>()->particleClasses) {
    EXPECT_NE(entry.particlePrefab, nullptr) << entry.name;
    EXPECT_GE(entry.poolCount, 1) << entry.name;
    // The name is a free text label beside the enum value; keeping the two equal stops a renamed
    // or copied entry from misleading whoever edits it.
    EXPECT_EQ(entry.name, ParticleManager::TypeName(entry.particleType));
    types.insert(entry.particleType);
  }
  // A set is counted rather than the list, so a duplicate entry cannot hide a missing type.
  EXPECT_EQ(types.size(), size_t(ParticleManager::kParticleTypeCount));

  sf::SceneObject* numbers = Root("World/Floating Numbers");
  ASSERT_NE(numbers, nullptr);
  const auto* indicator = numbers->GetComponent<DamageIndicator>();
  ASSERT_NE(indicator, nullptr);
  // A count below one leaves the indicator without labels to show.
  EXPECT_GE(indicator->count, 1);
  EXPECT_NE(indicator->prefText, nullptr);
  EXPECT_GT(indicator->speed, 0);
  std::set<DamageIndicator::ColorType> colours;
  for (const auto& entry : indicator->colors) {
    EXPECT_EQ(entry.n, DamageIndicator::ColorName(entry.colorType));
    colours.insert(entry.colorType);
  }
  EXPECT_EQ(colours.size(), size_t(DamageIndicator::kColorTypeCount));
  // A label lives about a second.
  const float run = std::max(indicator->moveCurve.lastKeyTime(), indicator->scaleCurve.lastKeyTime()) /
                    indicator->speed;
  // The run is the later curve end divided by speed; curves ending at 1 and 0.5 with speed 2 would
  // last 0.5 s. The bounds leave room for tuning but reject a label that flashes by or lingers.
  EXPECT_GT(run, 0.3f);
  EXPECT_LT(run, 2.0f);
}

}  // namespace
}  // namespace stickfall::test
