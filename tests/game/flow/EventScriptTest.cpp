/*
 * Runs analytics events, the connection watch and the drag factors, and compares the results with
 * exact log text and recorded calls. The Analytics tests share a booted game, so sink already
 * holds start-up calls when a test body begins; the checks therefore look at the last calls or at
 * the growth of the list. EventScript and SettingsScript are driven largely through static
 * members. The factor test builds an engine of its own and resets those statics before and after.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Screen.h"
#include "game/flow/ConnectionChecker.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

class Analytics : public ::testing::Test, public GameFixture {
 protected:
  Analytics() {
    Boot();
    Seconds(1);
  }
  // Flattens the recorded calls to "sdk.call" in the order they were sent. Only the pair
  // socialNetwork and init is dropped; socialNetwork.appEvent stays.
  std::vector<std::string> Calls() {
    std::vector<std::string> names;
    for (const auto& call : sink.calls) {
      if (call.sdk != "socialNetwork" || call.call != "init") names.push_back(call.sdk + "." + call.call);
    }
    return names;
  }
};

TEST_F(Analytics, LevelEndsAreTracedWithAtLeastFourDigits) {
  struct Case {
    int level;
    bool win;
    const char* trace;
  };
  // 7 is padded to 0007 and 12345 keeps its five digits. The lowest int is written as a
  // subtraction because 2147483648 does not fit an int.
  for (const Case& c : {Case{7, true, "levelComplete_0007\n"}, Case{12345, false, "levelFail_12345\n"},
                        Case{0, true, "levelComplete_0000\n"},
                        // The sign goes in front of the four digits, not in place of one.
                        Case{-5, false, "levelFail_-0005\n"},
                        Case{-2147483647 - 1, false, "levelFail_-2147483648\n"}}) {
    sf::LogCapture log;
    EventScript::LevelEnd(c.level, c.win);
    EXPECT_TRUE(log.Contains(sf::LogLevel::Info, c.trace)) << c.trace;
  }
}

TEST_F(Analytics, FirstLevelStartOfAFreshRecord) {
  sf::LogCapture log;
  SA::StartGame(true);
  EXPECT_EQ(SA::SaveData.levelStarts, 1);
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info,
                           "level_start\nlevel_number = 1\nlevel_name = 1\nlevel_count = 1\n"
                           "level_loop = 1\nlevel_random = False\nlevel_type = normal\n"));
  SA::EndGame(false, 0, false, true);
  const auto calls = Calls();
  // Guards the calls.end() - 4 below, which would be out of range on a shorter list.
  ASSERT_GE(calls.size(), 4u);
  // The level start, then the level end as a parameter set before the publisher's report.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
            (std::vector<std::string>{"socialNetwork.appEvent", "publisher.progressionStart",
                                      "socialNetwork.appEvent", "publisher.progressionFailed"}));
  // The record's level index is still 0 here; the trace and the parameters count levels from 1. No
  // frame runs between start and end, hence time = 0.
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info, "levelFail_0001\n"));
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info,
                           "level_finish\nlevel_number = 1\nlevel_name = 1\nlevel_count = 1\n"
                           "level_loop = 1\nresult = lose\ncontinue = 0\nlevel_random = False\n"
                           "level_type = normal\nprogress = 100\ntime = 0\n"));
}

TEST_F(Analytics, WithDebugOffNothingIsTracedButEventsAreSent) {
  // The flag silences the log only: sink must still grow by exactly one call.
  EventScript::debug = false;
  sf::LogCapture log;
  const size_t before = sink.calls.size();
  EventScript::CustomEvent("shop_open", {{"coins", int64_t{5}}});
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(sink.calls.size(), before + 1);
}

TEST_F(Analytics, ASecondSenderDisablesItselfAndTheFirstKeepsItsTimer) {
  EventScript::StartCountLevelTime(true);
  Seconds(1);
  auto* second = engine.CreateObject("another")->AddComponent<EventScript>();
  EXPECT_FALSE(second->enabled());
  Seconds(1);
  // Passing true starts the timer and passing false reads it. Two separate seconds make 2.0; had
  // the second sender restarted the timer, this would read about 1.0.
  EXPECT_NEAR(EventScript::StartCountLevelTime(false), 2.0f, 0.05f);
}

TEST_F(Analytics, TheConnectionWatchCountsUnbrokenTimeWithoutReachability) {
  sf::SceneObject* object = Inactive("Connection");
  auto* checker = object->AddComponent<ConnectionChecker>();
  std::vector<std::string> heard;
  // The listener is added while the object is inactive, before the watch runs its first frame.
  checker->onNoConnection.Add([&] { heard.push_back(std::to_string(engine.time.frameCount())); });
  object->SetActive(true);
  Frames(1);
  device.reachable = false;
  Seconds(29);
  EXPECT_TRUE(heard.empty());
  Seconds(1.05);
  ASSERT_EQ(heard.size(), 1u);
  // One reachable frame in between: the next notice comes a full 30 s later, not at 60 s.
  Seconds(10);
  device.reachable = true;
  Frames(1);
  device.reachable = false;
  // Without a restart the count would stand at 10 + 29 = 39 s since the first notice, past the
  // limit, and a second notice would already be in the list.
  Seconds(29);
  EXPECT_EQ(heard.size(), 1u) << "counted on from before the reachable frame";
  Seconds(1.05);
  EXPECT_EQ(heard.size(), 2u);
}

TEST(SettingsScriptFactors, ScaleADragToThePortraitReferenceScreen) {
  sf::test::EngineFixture run;
  sf::Screen screen;
  run.engine.AddSystem(screen);
  screen.SetSize(1080, 1920);
  SettingsScript::ResetRun();
  run.engine.CreateObject("Settings")->AddComponent<SettingsScript>();
  EXPECT_FLOAT_EQ(SettingsScript::mulX, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(SettingsScript::mulY, 2.0f / 3.0f);
  // Once a run: a later screen size does not change them.
  screen.SetSize(720, 1280);
  run.engine.CreateObject("Again")->AddComponent<SettingsScript>();
  EXPECT_FLOAT_EQ(SettingsScript::mulX, 2.0f / 3.0f);
  // A taller phone than the reference shape: the width and the height each scale on their own,
  // which the 9:16 screen above, the reference's own shape, cannot tell apart.
  SettingsScript::ResetRun();
  screen.SetSize(1080, 2340);
  run.engine.CreateObject("Tall")->AddComponent<SettingsScript>();
  EXPECT_FLOAT_EQ(SettingsScript::mulX, 720.0f / 1080.0f);
  // The width factor is 0.667 and the height factor about 0.547, so swapped or shared factors
  // would fail here.
  EXPECT_FLOAT_EQ(SettingsScript::mulY, 1280.0f / 2340.0f);
  SettingsScript::ResetRun();
  // screen is declared after run and so is destroyed first; the engine must let go of it before
  // that.
  run.engine.RemoveSystem(screen);
}

}  // namespace
}  // namespace stickfall::test
