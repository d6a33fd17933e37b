#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "game/framework/SaveFile.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

// Runs a function in its OnUpdate, once.
class OnceInUpdate : public sf::Component {
 public:
  std::function<void()> action;
  void OnUpdate() override {
    if (action) std::exchange(action, nullptr)();
  }
};

class DeferredSave : public ::testing::Test, public GameFixture {
 protected:
  DeferredSave() {
    Boot();
    Seconds(1);
  }
  SaveData Stored() { return SaveFile(SA::Hide::savePath()).Load(); }
};

TEST_F(DeferredSave, AFrameWritesTheRecordOnceAtItsEndWithItsLastValues) {
  auto* hook = engine.CreateObject("Kills")->AddComponent<OnceInUpdate>();
  SaveData during;
  hook->action = [&] {
    for (int kill = 0; kill < 40; ++kill) {
      SA::SaveData.coins += 10;
      SA::Save();
    }
    during = Stored();
    EXPECT_TRUE(SA::Hide::savePending());
  };
  Frames(2);
  EXPECT_EQ(during.coins, 0);  // nothing written in the middle of the frame
  EXPECT_FALSE(SA::Hide::savePending());
  EXPECT_EQ(Stored().coins, 400);
}

TEST_F(DeferredSave, LevelEndAndSceneLoadsWriteAtOnce) {
  auto* hook = engine.CreateObject("End")->AddComponent<OnceInUpdate>();
  SaveData afterEnd, afterLoad;
  hook->action = [&] {
    SA::SaveData.coins = 7;
    SA::Save();
    SA::EndGame(false, 0, true, false);  // a loss saves nothing itself, but the mark is written
    afterEnd = Stored();
    SA::SaveData.coins = 8;
    SA::Save();
    SA::LoadScene(1);
    afterLoad = Stored();
  };
  Frames(2);
  EXPECT_EQ(afterEnd.coins, 7);
  EXPECT_EQ(afterLoad.coins, 8);
}

TEST_F(DeferredSave, BetweenFramesASaveWritesAtOnceAndQuittingWritesNothingUnasked) {
  SA::SaveData.coins = 3;
  SA::Save();  // outside a frame: at once
  EXPECT_EQ(Stored().coins, 3);
  auto* hook = engine.CreateObject("Late")->AddComponent<OnceInUpdate>();
  hook->action = [&] {
    SA::SaveData.coins = 5;
    SA::Save();
  };
  engine.Step(1.0 / 60);
  EXPECT_EQ(Stored().coins, 5);
  SA::SaveData.coins = 6;
  engine.scenes.UnloadAll();
  engine.FlushDestroys();
  EXPECT_EQ(Stored().coins, 5);  // nothing was asked for
}

// Earns coins in every OnUpdate, as kills in play do.
class Earner : public sf::Component {
 public:
  bool earning = true;
  void OnUpdate() override {
    if (!earning) return;
    SA::SaveData.coins += 1;
    SA::SaveCoins();
  }
};

TEST_F(DeferredSave, CoinsEarnedInPlayReachTheFileWithinTheirDelay) {
  auto* earner = engine.CreateObject("Earner")->AddComponent<Earner>();
  const double start = engine.time.unscaledTime();
  std::vector<std::pair<double, int>> earned;  // play time at each frame's end, coins then
  int writes = 0;
  int lastStored = Stored().coins;
  for (int frame = 0; frame < 150; ++frame) {
    Frames(1);
    const double now = engine.time.unscaledTime() - start;
    earned.emplace_back(now, SA::SaveData.coins);
    const int stored = Stored().coins;
    if (stored != lastStored) ++writes;
    lastStored = stored;
    // Never more than the delay behind: everything earned by then is on disk.
    for (const auto& [at, coins] : earned) {
      if (at <= now - SA::coinSaveDelay - 1e-9) {
        ASSERT_GE(stored, coins) << "at " << now << " s";
      }
    }
  }
  // 150 frames (2.5 s) of steady earning: one write per delay, not one per frame.
  EXPECT_LE(writes, 6);
  EXPECT_GE(writes, 4);

  // Any other save, a level's start or end, or a scene load write the coins at once (the scene
  // load comes last: it takes the earner with it).
  const std::vector<std::pair<const char*, std::function<void()>>> writesAtOnce{
      {"another save", [] { SA::Save(); }},
      {"level start", [] { SA::StartGame(false); }},
      {"level end", [] { SA::EndGame(false, 0, true, false); }},
      {"scene load", [] { SA::LoadScene(1); }},
  };
  for (const auto& [what, action] : writesAtOnce) {
    SCOPED_TRACE(what);
    auto* hook = engine.CreateObject("Hook")->AddComponent<OnceInUpdate>();
    hook->action = [&, action = action] {
      SA::SaveData.coins += 5;
      SA::SaveCoins();
      action();
    };
    earner->earning = false;
    const int expected = SA::SaveData.coins + 5;
    Frames(1);
    EXPECT_EQ(Stored().coins, expected);
    EXPECT_FALSE(SA::Hide::savePending());
  }
}

TEST_F(DeferredSave, QuittingWritesCoinsStillWaiting) {
  auto* hook = engine.CreateObject("Kill")->AddComponent<OnceInUpdate>();
  hook->action = [] {
    SA::SaveData.coins = 42;
    SA::SaveCoins();
  };
  Frames(1);
  EXPECT_NE(Stored().coins, 42);  // waiting for its delay
  engine.scenes.UnloadAll();
  engine.FlushDestroys();
  EXPECT_EQ(Stored().coins, 42);
}

}  // namespace
}  // namespace stickfall::test
