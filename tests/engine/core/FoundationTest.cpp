/*
 * Covers the small services other engine code rests on: seeded random numbers, the frame clock
 * with its fixed physics steps, the choice of data folder, and log capture. The tests are
 * independent of each other, though the data folder one works on process-wide settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace sf::test {
namespace {

TEST(RandomNumbers, SameSeedSameNumbersAndBoundsHold) {
  Random a(42);
  Random b(42);
  bool sawMin = false;
  bool sawMax = false;
  // Enough draws that both ends of the range, 3 and 6, are sure to turn up in practice.
  for (int i = 0; i < 10000; ++i) {
    const int value = a.Range(3, 7);
    EXPECT_EQ(value, b.Range(3, 7));
    ASSERT_GE(value, 3);
    ASSERT_LT(value, 7);  // the upper bound is excluded
    sawMin |= value == 3;
    sawMax |= value == 6;
    const float f = a.Range(-1.0f, 1.0f);
    // The result is dropped on purpose: b must draw as often as a, or the next comparison would be
    // out of step.
    b.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMax);
  // An empty range gives its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_NE(Random(1).NextUInt(), Random(2).NextUInt());
}

TEST(FrameTime, FixedStepsComeFromWholeTicksAndAreCapped) {
  Time time;
  int steps = 0;
  for (int frame = 0; frame < 60; ++frame) {
    time.BeginFrame(1.0 / 60.0);
    steps += time.TakeDuePhysicsSteps();
  }
  EXPECT_EQ(steps, 50);  // one second of 0.02 s steps, no drift

  time.timeScale = 0;
  time.BeginFrame(1.0 / 60.0);
  // At time scale 0 game time stands still and no physics step falls due, while unscaled time goes
  // on.
  EXPECT_EQ(time.TakeDuePhysicsSteps(), 0);
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.0f);
  EXPECT_GT(time.unscaledDeltaTime(), 0.0f);

  time.timeScale = 1;
  time.BeginFrame(5.0);  // a long stall is cut to maximumDeltaTime
  EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), time.maximumDeltaTime);
  EXPECT_LE(time.TakeDuePhysicsSteps(), time.maxPhysicsStepsPerFrame);
}

TEST(DataFolderChoice, OverrideThenEnvironmentThenXdg) {
  const auto base = std::filesystem::temp_directory_path() /
                    ("stickfall-datafolder-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
  unsetenv("STICKFALL_DATA_DIR");
  // An empty path means no override, which lets the environment decide.
  DataFolder::SetOverride({});
  EXPECT_EQ(DataFolder::Path(), base / "xdg" / "stickfall");
  EXPECT_TRUE(std::filesystem::is_directory(base / "xdg" / "stickfall"));  // made when asked

  setenv("STICKFALL_DATA_DIR", (base / "env").c_str(), 1);
  EXPECT_EQ(DataFolder::Path(), base / "env");
  DataFolder::SetOverride(base / "flag");
  // The override wins even though STICKFALL_DATA_DIR is still set.
  EXPECT_EQ(DataFolder::Path(), base / "flag");

  DataFolder::SetOverride({});
  unsetenv("STICKFALL_DATA_DIR");
  std::filesystem::remove_all(base);
}

TEST(LogCaptureLines, RecordsExactTextsAndLevels) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Warning("SA: Panel not found: Win");
    Log::Debug("quiet");
    EXPECT_TRUE(inner.Contains(LogLevel::Warning, "SA: Panel not found: Win"));
    EXPECT_TRUE(inner.Contains(LogLevel::Debug, "quiet"));
  }
  Log::Error("after");
  // Captures nest without hiding lines from each other: the outer one has both lines logged inside
  // the block and the one after it.
  EXPECT_EQ(outer.Lines().size(), 3u);
  EXPECT_EQ(outer.Lines().back(), (LogLine{LogLevel::Error, "after"}));
}

}  // namespace
}  // namespace sf::test
