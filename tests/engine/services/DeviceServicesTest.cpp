/*
 * Exercises the device behind DeviceServices through a test double and, where nothing real would
 * be started, through the desktop version. TestDevice records what it was asked to do, so the
 * tests read its lists instead of watching the machine. The rules checked are which addresses may
 * be opened, how an override takes precedence, and how alerts wait their turn. Refusals and cuts
 * are also checked in the log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/DesktopDevice.h"
#include "engine/services/TestDevice.h"
#include "engine/services/WebAddress.h"

namespace sf {
namespace {

using Strings = std::vector<std::string>;

TEST(WebAddressTest, OnlyHttpAndHttpsWithAHost) {
  struct Case {
    const char* address;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/a?b=c#d", true},
      {"https://example.org:8080/x", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"ftp://example.org", false},
      {"market://details?id=x", false},
      {"--help", false},
      {"https://", false},
      {"https:///path", false},
      {"http://:80", false},
      {"https://exa mple.org", false},
      {"https://example.org/\n--option", false},
      {"", false},
      {"example.org", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WebAddress::IsOpenable(c.address), c.openable) << c.address;
  }
}

TEST(DeviceServicesTest, CurrentIsTheInstalledDeviceElseTheDesktop) {
  TestDevice device;
  DeviceServices::Install(&device);
  EXPECT_EQ(&DeviceServices::Current(), &device);
  // Installing null restores the desktop default. It also has to happen before the local device
  // goes out of scope, since Install keeps its address.
  DeviceServices::Install(nullptr);
  EXPECT_NE(dynamic_cast<DesktopDevice*>(&DeviceServices::Current()), nullptr);
}

TEST(DeviceServicesTest, HapticsAreCountedAndNonePlaysNothing) {
  TestDevice device;
  device.PlayHaptic(HapticType::LightImpact);
  device.PlayHaptic(HapticType::None);
  device.PlayHaptic(HapticType::HeavyImpact);
  device.PlayHaptic(HapticType::LightImpact);
  // A value outside the named ones is dropped like None, so the list below has no entry for it.
  device.PlayHaptic(static_cast<HapticType>(12));
  EXPECT_EQ(device.haptics, (std::vector<HapticType>{HapticType::LightImpact,
                                                     HapticType::HeavyImpact,
                                                     HapticType::LightImpact}));
  EXPECT_EQ(device.hapticCount(HapticType::LightImpact), 2);
  EXPECT_EQ(device.hapticCount(HapticType::None), 0);

  DesktopDevice desktop;
  LogCapture log;
  // The desktop logs the haptic by name and counts it, as the test device does.
  desktop.PlayHaptic(HapticType::Selection);
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "Haptic: Selection"));
  EXPECT_EQ(desktop.hapticCount(HapticType::Selection), 1);
}

TEST(DeviceServicesTest, ReachabilityOverrideWinsOverTheDevice) {
  TestDevice device;
  device.reachable = false;
  EXPECT_FALSE(device.IsInternetReachable());
  // The override has three states: true and false win over the device, and nullopt hands the
  // answer back to it. Here that brings back reachable = false.
  device.SetReachableOverride(true);
  EXPECT_TRUE(device.IsInternetReachable());
  device.SetReachableOverride(std::nullopt);
  EXPECT_FALSE(device.IsInternetReachable());

  DesktopDevice desktop;
  // Forcing false makes the result independent of the connection of the machine running the test.
  desktop.SetReachableOverride(false);
  EXPECT_FALSE(desktop.IsInternetReachable());
}

TEST(DeviceServicesTest, OtherSchemesAreRefusedBeforeAnythingStarts) {
  TestDevice device;
  LogCapture log;
  EXPECT_TRUE(device.OpenURL("https://example.org/privacy"));
  EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
  // Only the accepted address is listed, so a refused one was never passed on.
  EXPECT_EQ(device.opened, Strings{"https://example.org/privacy"});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Refused to open 'file:///etc/passwd': only http "
                                              "and https addresses are opened"));
  // The desktop refuses the same way, without starting a process.
  DesktopDevice desktop;
  EXPECT_FALSE(desktop.OpenURL("javascript:alert(1)"));
}

TEST(DeviceServicesTest, AlertsQueueAndButtonsRunAfterClosing) {
  TestDevice device;
  std::vector<std::string> journal;
  // Takes the interface, and builds a new alert on each call because ShowAlert consumes the one it
  // is given.
  auto notice = [&](DeviceServices& on) {
    AlertDialog alert{"Privacy", "Please accept", {}, {}};
    alert.buttons.resize(2);
    alert.buttons[0].label = "OK";
    alert.buttons[0].onPress.Add([&] { journal.push_back("ok"); });
    alert.buttons[1].label = "Privacy Policy";
    alert.buttons[1].onPress.Add([&] { journal.push_back("policy"); });
    alert.onDismiss.Add([&] { journal.push_back("dismissed"); });
    on.ShowAlert(std::move(alert));
  };
  EXPECT_EQ(device.currentAlert(), nullptr);
  notice(device);
  // The second alert waits behind the first, which stays current.
  notice(device);
  ASSERT_NE(device.currentAlert(), nullptr);
  EXPECT_EQ(device.currentAlert()->buttons[1].label, "Privacy Policy");

  // The index is checked against the two buttons; a bad one neither closes the alert nor runs a
  // handler.
  device.PressAlertButton(5);  // no such button: still showing
  // Pressing closes the first alert and brings up the second, which the next line dismisses. A
  // press runs only that button's handler, so the journal holds "policy" and one "dismissed", not
  // two.
  device.PressAlertButton(1);
  device.DismissAlert();
  EXPECT_EQ(device.currentAlert(), nullptr);
  EXPECT_EQ(journal, (Strings{"policy", "dismissed"}));

  // A dismiss handler that shows the alert again gets a fresh one on screen.
  AlertDialog again{"Again", "", {}, {}};
  // The replacement has no dismiss handler, so the chain ends after one round.
  again.onDismiss.Add([&] { device.ShowAlert({"Again", "", {}, {}}); });
  device.ShowAlert(std::move(again));
  device.DismissAlert();
  ASSERT_NE(device.currentAlert(), nullptr);
  EXPECT_EQ(device.currentAlert()->title, "Again");
}

TEST(DeviceServicesTest, MoreThanThreeButtonsAreReportedAndCut) {
  TestDevice device;
  LogCapture log;
  AlertDialog alert{"Many", "", {}, {}};
  // One more than the limit. The alert is still shown, with three buttons, instead of being
  // refused.
  alert.buttons.resize(4);
  device.ShowAlert(std::move(alert));
  EXPECT_EQ(device.currentAlert()->buttons.size(), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Alert 'Many' has 4 buttons; an alert shows at most "
                                            "3, the rest are dropped"));
}

}  // namespace
}  // namespace sf
