#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

class Analytics : public ::testing::Test, public GameFixture {
 protected:
  Analytics() {
    Boot();
    Seconds(1);
  }
  std::vector<std::string> Calls() {
    std::vector<std::string> names;
    for (const auto& call : sink.calls) {
      if (call.sdk != "socialNetwork" || call.call != "init") names.push_back(call.sdk + "." + call.call);
    }
    return names;
  }
};

TEST_F(Analytics, LevelEndsAreTracedWithAtLeastFourDigits) {
  sf::LogCapture log;
  EventScript::LevelEnd(7, true);
  EventScript::LevelEnd(12345, false);
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info, "levelComplete_0007\n"));
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info, "levelFail_12345\n"));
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
  ASSERT_GE(calls.size(), 4u);
  // The level start, then the level end as a parameter set before the publisher's report.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
            (std::vector<std::string>{"socialNetwork.appEvent", "publisher.progressionStart",
                                      "socialNetwork.appEvent", "publisher.progressionFailed"}));
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info, "levelFail_0001\n"));
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info,
                           "level_finish\nlevel_number = 1\nlevel_name = 1\nlevel_count = 1\n"
                           "level_loop = 1\nresult = lose\ncontinue = 0\nlevel_random = False\n"
                           "level_type = normal\nprogress = 100\ntime = 0\n"));
}

TEST_F(Analytics, WithDebugOffNothingIsTracedButEventsAreSent) {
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
  EXPECT_NEAR(EventScript::StartCountLevelTime(false), 2.0f, 0.05f);
}

}  // namespace
}  // namespace stickfall::test
