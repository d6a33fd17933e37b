#include <gtest/gtest.h>

#include <functional>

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

}  // namespace
}  // namespace stickfall::test
