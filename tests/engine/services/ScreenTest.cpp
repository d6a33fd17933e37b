/*
 * Checks the table of device profiles and the Screen that takes its size from them or from a
 * window. A Screen starts at the default profile, and a request it refuses is logged and leaves
 * the previous size in place. An engine without a screen of its own reads that same default.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/DeviceProfile.h"
#include "engine/services/Screen.h"

namespace sf::test {
namespace {

TEST(DeviceProfile, EveryProfileIsAPortraitScreenWithItsSafeAreaInside) {
  std::set<std::string_view> names;
  std::set<int> aspects;  // in thousandths, to count the different shapes
  bool tablet = false;
  for (const DeviceProfile& profile : DeviceProfile::All()) {
    SCOPED_TRACE(std::string(profile.name));
    // insert() reports false for a name already present, which would leave one of the two profiles
    // out of reach of Find.
    EXPECT_TRUE(names.insert(profile.name).second) << "names must be unique";
    EXPECT_GT(profile.height, profile.width);
    EXPECT_GE(profile.safeArea.x, 0);
    EXPECT_GE(profile.safeArea.y, 0);
    EXPECT_LE(profile.safeArea.xMax(), profile.width);
    EXPECT_LE(profile.safeArea.yMax(), profile.height);
    EXPECT_GT(profile.safeArea.width * profile.safeArea.height, 0);
    // Compares addresses: Find must return the table's own entry, not a copy.
    EXPECT_EQ(DeviceProfile::Find(profile.name), &profile);
    // Profiles of the same shape at different resolutions fall into one entry, so the set counts
    // shapes and not profiles.
    aspects.insert(static_cast<int>(profile.aspect() * 1000));
    tablet = tablet || profile.name.starts_with("tablet");
  }
  EXPECT_TRUE(tablet);
  EXPECT_GE(aspects.size(), 3u);
  EXPECT_EQ(DeviceProfile::Find("phone-nonexistent"), nullptr);
  EXPECT_EQ(DeviceProfile::Default().width, 1080);
  EXPECT_EQ(DeviceProfile::Default().height, 1920);
}

TEST(Screen, TakesAProfileByNameAndRefusesUnknownOnesKeepingItsSize) {
  Screen screen;
  ASSERT_TRUE(screen.ApplyProfile("phone-1080x2340"));
  EXPECT_EQ(screen.width(), 1080);
  EXPECT_EQ(screen.height(), 2340);
  // The area starts at 66 and ends at 66 + 2142 = 2208, leaving 132 pixels outside it at the other
  // end.
  EXPECT_EQ(screen.safeArea(), (Rect{0, 66, 1080, 2142}));
  EXPECT_EQ(screen.deviceName(), "phone-1080x2340");

  LogCapture log;
  EXPECT_FALSE(screen.ApplyProfile("phone-unknown"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("phone-unknown"), std::string::npos);
  EXPECT_NE(log.Lines()[0].text.find("tablet-1536x2048"), std::string::npos) << "lists the known";
  EXPECT_EQ(screen.height(), 2340);
}

TEST(Screen, RefusesAnEmptyWindowAndCutsASafeAreaToTheScreen) {
  Screen screen;
  LogCapture log;
  // Zero and negative sizes are both refused, each with its own log line.
  EXPECT_FALSE(screen.SetSize(0, 800));
  EXPECT_FALSE(screen.SetSize(600, -1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Screen: refused size 0 x 800 (must be at least 1 x 1);"
                                            " keeping 1080 x 1920"));
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(screen.width(), 1080);
  EXPECT_EQ(screen.height(), 1920);

  // Across, -10 to 690 is cut to 0 to 600. Down, 50 to 950 is cut at 800, which leaves a height of
  // 750.
  ASSERT_TRUE(screen.SetSize(600, 800, Rect{-10, 50, 700, 900}));
  EXPECT_EQ(screen.safeArea(), (Rect{0, 50, 600, 750}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Screen: safe area reaches outside the 600 x 800 "
                                              "screen; cut to it"));
  EXPECT_EQ(screen.deviceName(), "window");

  // Without a safe area the whole screen counts as safe; the cut one from before is not carried
  // over.
  ASSERT_TRUE(screen.SetSize(640, 480));
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 640, 480}));
}

TEST(Screen, AnEngineWithoutAScreenReadsTheDefaultProfile) {
  Engine engine;
  EXPECT_EQ(Screen::Of(engine).width(), 1080);
  EXPECT_EQ(Screen::Of(engine).height(), 1920);
  Screen tablet;
  tablet.ApplyProfile("tablet-1536x2048");
  engine.AddSystem(tablet);
  EXPECT_EQ(&Screen::Of(engine), &tablet);
  // The tablet is declared after the engine and destroyed first, so it must be taken out before
  // the scope ends.
  engine.RemoveSystem(tablet);
}

}  // namespace
}  // namespace sf::test
