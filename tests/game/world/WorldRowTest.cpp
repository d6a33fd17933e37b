/*
 * Tests the endless ground: a row of four platforms that slides forward and moves each one to the
 * back as it passes a threshold, and a simpler scroller that wraps at a fixed distance. The
 * fixture supplies three templates, a game manager for switching modes and fresh save data, from
 * which the row takes its environment index. Positions are read after whole frames at 60 a second,
 * so speeds are chosen to give round steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/framework/GameContent.h"
#include "game/framework/SA.h"
#include "game/world/EnviorementManager.h"
#include "game/world/InfinityEnviorement.h"
#include "game/world/PlatformMover.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {
namespace {

using Mode = GameManager::GameMode;

// A row of platforms 30 long built from one of three environment templates, in a scene with a
// game manager.
class Row : public ::testing::Test, public sf::test::EngineFixture {
 protected:
  Row() {
    RegisterGameContent();
    // The save data is static and outlives a test, so it is reset here and again in the destructor
    // to keep a stored index from leaking into another test.
    SA::SaveData = SaveData{};
    // The order fixes the indices that the stored index test uses: Beach 0, City 1, Canyon 2.
    for (const char* name : {"Beach", "City", "Canyon"}) templates.push_back(Platform(name));
    engine.CreateObject("Managers")->AddComponent<GameManager>();
  }
  ~Row() override { SA::SaveData = SaveData{}; }

  // The z scale of 30 is the length by which the row spaces its platforms, and the y of -1 lets a
  // test see that spawning keeps the template's height.
  std::unique_ptr<sf::ObjectTemplate> Platform(const std::string& name) {
    std::vector<std::string> errors;
    sf::ContentReader reader("platform", errors);
    auto platform = sf::ObjectTemplate::Read(
        sf::Json::parse(R"({"kind": "template", "root": {"name": ")" + name +
                        R"(", "position": [0, -1, 0], "scale": [1, 1, 30],
            "components": [{"type": "PlatformMover", "fields": {"parentPoint": "Parent Point"}}],
            "children": [{"name": "Parent Point"}]}})"),
        reader);
    EXPECT_TRUE(errors.empty());
    return platform;
  }
  // The templates are assigned while the object is inactive and are only borrowed, so they must
  // outlive the row.
  InfinityEnviorement* Build() {
    sf::SceneObject* object = engine.CreateObject("Environment");
    object->SetActive(false);
    auto* row = object->AddComponent<InfinityEnviorement>();
    for (const auto& platform : templates) row->platformPrefs.push_back(platform.get());
    object->SetActive(true);
    Frames(1);  // the row is built before the first frame
    return row;
  }
  // Gives positions in list order, which stops matching the order along z once a platform has been
  // recycled.
  static std::vector<float> Zs(const InfinityEnviorement& row) {
    std::vector<float> zs;
    for (const PlatformMover* platform : row.platformList) {
      zs.push_back(platform->transform().localPosition().z);
    }
    return zs;
  }
  static void Shoot() { GameManager::instance->ChangeGameMode(Mode::shootMode); }

  std::vector<std::unique_ptr<sf::ObjectTemplate>> templates;
};

TEST_F(Row, TheRowStartsBehindAndAheadAndRecyclesKeepingTheOvershoot) {
  InfinityEnviorement* row = Build();
  EXPECT_EQ(InfinityEnviorement::scr.Get(), row);
  // The four platforms start at minus the threshold and follow one another at 30 unit steps.
  EXPECT_EQ(Zs(*row), (std::vector<float>{-60, -30, 0, 30}));
  EXPECT_FLOAT_EQ(row->zOffset(), 30);
  EXPECT_FLOAT_EQ(row->zThreshold(), 60);
  for (const PlatformMover* platform : row->platformList) {
    EXPECT_TRUE(platform->move);
    EXPECT_EQ(platform->transform().localPosition().y, -1);  // x and y stay as spawned
    ASSERT_TRUE(platform->parentPoint);
    // Shows that the reference was resolved to the copy's own child and not to the one in the
    // template.
    EXPECT_EQ(&platform->parentPoint->transform().parent()->gameObject(), &platform->gameObject());
  }

  // Push the front platform just past the threshold: it lands behind the last one, and what
  // rode it (a body attached to its parent point) is switched off, not carried round again.
  sf::SceneObject* rider = engine.CreateObject("Body");
  rider->transform().SetParent(&row->platformList[3]->parentPoint->transform(), true);
  // A control: its platform stays short of the threshold, so switching it off too would mean the
  // clean-up reached beyond the recycled platform.
  sf::SceneObject* stays = engine.CreateObject("Body on another platform");
  stays->transform().SetParent(&row->platformList[2]->parentPoint->transform(), true);
  // The argument is added to the position, taking z from 30 to 60.5.
  row->platformList[3]->ChangePosition({0, 0, 30.5f});
  Frames(1);  // merge mode: only the recycling acts
  // Recycling subtracts the row's full length, 4 * 30: 60.5 - 120 = -59.5. The overshoot of 0.5 is
  // kept, as snapping to -60 would open a gap in a moving row. It overlaps the platform at -60
  // here because the others were not moved.
  EXPECT_EQ(Zs(*row), (std::vector<float>{-60, -30, 0, -59.5f}));
  EXPECT_FALSE(rider->activeSelf());
  EXPECT_TRUE(stays->activeSelf());
}

TEST_F(Row, TheGroundSlidesOnlyInShootModeFromTheNextFrameAndStaysSeamless) {
  InfinityEnviorement* row = Build();
  row->moveSpeed = 60;  // one unit a frame
  Frames(5);
  EXPECT_EQ(Zs(*row), (std::vector<float>{-60, -30, 0, 30}));

  Shoot();
  Frames(1);
  EXPECT_NEAR(Zs(*row)[0], -59, 1e-4f);

  // Ride long enough for every platform to be recycled several times: the four stay end to end.
  Frames(600);
  // About 600 units have gone by and one full round is 120, so each platform has been recycled
  // about five times. Sorting restores the order along z before neighbours are compared.
  std::vector<float> zs = Zs(*row);
  std::sort(zs.begin(), zs.end());
  for (size_t i = 1; i < zs.size(); ++i) EXPECT_NEAR(zs[i] - zs[i - 1], 30, 1e-3f);
  EXPECT_LT(zs.back(), 61);  // at most one frame's slide beyond the threshold
  EXPECT_GE(zs.front(), -60 - 1e-3f);

  row->SetMoveSpeed(0);
  // At speed zero the positions must not change at all, so they are compared exactly.
  const std::vector<float> braked = Zs(*row);
  Frames(3);
  EXPECT_EQ(Zs(*row), braked);
}

TEST_F(Row, AStoredIndexOutOfRangeIsBroughtIntoRangeInMemory) {
  struct Case {
    int stored, used;
  };
  // With three templates the index wraps as a non-negative remainder: 7 becomes 1 and -1 becomes
  // 2. The C++ % operator alone would leave -1 negative and unusable as an index.
  for (const Case c : {Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{4, 1}, Case{7, 1}, Case{-1, 2}}) {
    SCOPED_TRACE(c.stored);
    SA::SaveData.enviorement_index = c.stored;
    InfinityEnviorement* row = Build();
    EXPECT_EQ(row->envIndex, c.used);
    // The corrected index is written back to the save data in memory, so later readers see the one
    // in use.
    EXPECT_EQ(SA::SaveData.enviorement_index, c.used);
    EXPECT_EQ(row->platformList[0]->gameObject().name, templates[c.used]->root()->name);
  }
}

TEST_F(Row, WithoutTemplatesTheRowSaysSoAndStaysEmpty) {
  sf::LogCapture log;
  templates.clear();
  InfinityEnviorement* row = Build();
  EXPECT_TRUE(row->platformList.empty());
  EXPECT_TRUE(log.Contains(sf::LogLevel::Error,
                           "InfinityEnviorement: platformPrefs is empty, so there is no ground"));
  // Stepping frames shows that the update copes with an empty platform list.
  Frames(3);
}

TEST_F(Row, TheFixedScrollerWrapsAt150InEveryMode) {
  sf::SceneObject* object = engine.CreateObject("Scroller");
  auto* scroller = object->AddComponent<EnviorementManager>();
  scroller->speed = 12;  // 0.2 a frame
  // The list is filled after the component is already active, and the platforms are in place
  // before the first frame moves them.
  for (float z : {149.9f, 20.0f, -30.0f}) {
    sf::SceneObject* platform = engine.CreateObject("Platform", &object->transform());
    platform->transform().SetLocalPosition({1, 2, z});
    scroller->platformList.emplace_back(platform);
  }
  Frames(1);
  const auto z = [&](int i) { return scroller->platformList[i]->transform().localPosition().z; };
  // 149.9 + 0.2 = 150.1 passes the limit and wraps to 0.1, so the overshoot survives here as well.
  // The mode was never changed to shootMode, yet the scroller moves.
  EXPECT_NEAR(z(0), 0.1f, 1e-3f);
  EXPECT_NEAR(z(1), 20.2f, 1e-3f);
  EXPECT_EQ(scroller->curPlatform.Get(), scroller->platformList[1].Get());
  EXPECT_EQ(scroller->platformList[0]->transform().localPosition().x, 1);
}

}  // namespace
}  // namespace stickfall::test
