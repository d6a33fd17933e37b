// A level's wave takes its runners and ragdolls from the pool the game fills when it loads: each
// level takes what its content says its wave makes, gives everything back when it ends, and no
// pool grows, whatever was played before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/AutoplayRequest.h"
#include "game/enemies/WavePool.h"
#include "game/framework/SA.h"
#include "tests/support/PlayFixture.h"

namespace stickfall::test {
namespace {

// What a level's play ended in.
struct Played {
  bool won = false;
  std::vector<size_t> lent;  // per pooled template, the copies its wave took
};

class WaveReuse : public PlayFixture {
 protected:
  // Plays the saved `record` at level `level` from the next load of the game scene, with the
  // game seeded and a new autopilot, as a run booting into that record would: everything but
  // the pool and the framework is built anew by the load.
  Played PlayNext(const SaveData& record, int level) {
    Played played;
    // The last level's pilot taps on through its result panel, up to the load.
    const sf::Scene* before = &engine.scenes.activeScene();
    for (int frame = 0; frame < 60 * 60 && &engine.scenes.activeScene() == before; ++frame) {
      engine.Step(kFrame);
    }
    if (_pilot) session.input.RemoveSource(*_pilot);
    _pilot.reset();
    // The last level's copies came back when its scene went.
    if (const WavePool* pool = WavePool::instance.Get()) {
      for (sf::ObjectTemplate* pref : templates) EXPECT_EQ(pool->lent(pref), 0u);
    }
    EXPECT_NE(&engine.scenes.activeScene(), before) << "no level was loaded";
    EXPECT_EQ(ActiveScene(), 1);
    // The load happened at the end of the last frame; the level is spawned in the next one.
    SA::SaveData = record;
    SA::SaveData.level = level;
    engine.random.Seed(11);
    AutoplayRequest request;
    request.requested = true;
    request.levels = 1;
    request.seed = 11;
    _pilot = std::make_unique<Autopilot>(engine, request);
    session.input.AddSource(*_pilot);
    bool playing = false;
    for (uint64_t frame = 1; frame < 60ull * 60 * 3; ++frame) {
      engine.Step(kFrame);
      if (SA::IsGame()) playing = true;
      if (playing && !SA::IsGame()) {
        played.won = SA::SaveData.level > level;
        break;
      }
    }
    EXPECT_TRUE(playing) << "level " << level << " never started";
    const WavePool* pool = WavePool::instance.Get();
    if (pool != nullptr) {
      for (sf::ObjectTemplate* pref : templates) played.lent.push_back(pool->lent(pref));
    }
    return played;
  }
  ~WaveReuse() override {
    if (_pilot) session.input.RemoveSource(*_pilot);
  }

  std::vector<sf::ObjectTemplate*> templates;

 private:
  std::unique_ptr<Autopilot> _pilot;
};

TEST_F(WaveReuse, EachLevelTakesWhatItsWaveMakesAndTheNextOneGetsItBack) {
  // The second level (two junior bosses and a big one: runners and ragdolls), then the third
  // (a huggy: ragdolls only, scaled by its holders), then the second again.
  constexpr int kBosses = 1;
  constexpr int kHuggy = 2;
  ASSERT_TRUE(session.Start());
  ASSERT_NE(WavePool::instance.Get(), nullptr) << "the game makes its pool when it loads";
  const WavePool& pool = *WavePool::instance.Get();
  for (const int level : {kBosses, kHuggy}) {
    for (const WavePool::Need& need : WavePool::LevelNeeds(engine, level + 1)) {
      if (std::find(templates.begin(), templates.end(), need.pref) == templates.end()) {
        templates.push_back(need.pref);
      }
    }
  }
  ASSERT_EQ(templates.size(), 2u) << "a runner and a ragdoll";
  std::vector<size_t> sizes;
  for (sf::ObjectTemplate* pref : templates) sizes.push_back(pool.size(pref));

  const SaveData record = SA::SaveData;
  const Played fresh = PlayNext(record, kBosses);
  const Played huggy = PlayNext(record, kHuggy);
  const Played again = PlayNext(record, kBosses);

  EXPECT_TRUE(fresh.won);
  EXPECT_TRUE(huggy.won);
  EXPECT_TRUE(again.won);
  // Each wave took what its level's content says it makes, and no pool grew.
  for (const auto& [played, level] :
       {std::pair{&fresh, kBosses}, std::pair{&huggy, kHuggy}, std::pair{&again, kBosses}}) {
    std::vector<size_t> needs(templates.size(), 0);
    for (const WavePool::Need& need : WavePool::LevelNeeds(engine, level + 1)) {
      needs[std::find(templates.begin(), templates.end(), need.pref) - templates.begin()] =
          need.count;
    }
    EXPECT_EQ(played->lent, needs) << "level " << level + 1;
  }
  EXPECT_EQ(pool.grown(), 0u);
  for (size_t k = 0; k < templates.size(); ++k) EXPECT_EQ(pool.size(templates[k]), sizes[k]);
}

}  // namespace
}  // namespace stickfall::test
