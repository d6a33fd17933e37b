/*
 * Boots the framework on a test device to check what holds back the game scene, what is read from
 * and written to the save file, and which settings take effect. The tests that need special
 * settings or a stored record prepare them before Boot, since start-up uses both. The release
 * build test sets SA::Settings by hand and never boots.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/framework/DisableOnRelease.h"
#include "game/framework/PrivacyNotice.h"
#include "game/framework/SaveFile.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

class Framework : public ::testing::Test, public GameFixture {};

TEST_F(Framework, PrivacyNoticeHoldsTheLoadUntilAccepted) {
  SettingsData& settings = UseSettings();
  settings.releaseSettings.privacyPolicyTitle = "Privacy";
  settings.releaseSettings.privacyPolicyDescription = "We keep your progress on this device.";
  settings.releaseSettings.privacyPolicyURL = "https://example.org/privacy";
  Boot();
  Seconds(2);
  EXPECT_EQ(ActiveScene(), 0);  // still asking
  ASSERT_NE(device.currentAlert(), nullptr);
  EXPECT_EQ(device.currentAlert()->title, "Privacy");

  device.PressAlertButton(1);  // "Privacy Policy": opens the page and asks again
  EXPECT_EQ(device.opened, std::vector<std::string>{"https://example.org/privacy"});
  ASSERT_NE(device.currentAlert(), nullptr);
  device.DismissAlert();  // closing it without accepting asks again
  ASSERT_NE(device.currentAlert(), nullptr);

  device.PressAlertButton(0);  // "OK"
  EXPECT_EQ(device.currentAlert(), nullptr);
  EXPECT_TRUE(SA::SaveData.privacyPolicyAccepted);
  // Read back through a second SaveFile: the acceptance is on disk as soon as the button is
  // pressed, with no frame run in between.
  EXPECT_TRUE(SaveFile(SA::Hide::savePath()).Load().privacyPolicyAccepted);
  Seconds(1);
  EXPECT_EQ(ActiveScene(), 1);
}

TEST_F(Framework, AnAcceptedNoticeIsNotShownAgain) {
  SaveData accepted;
  accepted.privacyPolicyAccepted = true;
  accepted.level = 4;
  ASSERT_TRUE(SaveFile(SaveFile::DefaultPath()).Write(accepted));
  UseSettings().releaseSettings.privacyPolicyTitle = "Privacy";
  Boot();
  EXPECT_EQ(device.currentAlert(), nullptr);
  EXPECT_EQ(SA::SaveData.level, 4);  // the stored record was loaded at start-up
  Seconds(1);
  EXPECT_EQ(ActiveScene(), 1);
}

TEST_F(Framework, WithoutSaveDataTheFileIsNeitherReadNorWritten) {
  SaveData stored;
  stored.level = 9;
  ASSERT_TRUE(SaveFile(SaveFile::DefaultPath()).Write(stored));
  UseSettings().loadSettings.loadSaveData = false;
  Boot();
  EXPECT_EQ(SA::SaveData.level, 0);
  // A forced win raises the level in memory from 0 to 1, so a write would replace the 9 on disk.
  SA::EndGame(true, 0, true, false);
  EXPECT_EQ(SaveFile(SaveFile::DefaultPath()).Load().level, 9);
}

TEST_F(Framework, DisableOnReleaseHidesOnlyInReleaseBuilds) {
  for (const BuildType build : {BuildType::development, BuildType::release}) {
    SettingsData settings;
    settings.releaseSettings.buildType = build;
    SA::Settings = &settings;
    sf::SceneObject* devOnly = engine.CreateObject("dev only");
    // The settings must be set before the component is added, as the check below follows with no
    // frame in between.
    devOnly->AddComponent<DisableOnRelease>();
    EXPECT_EQ(devOnly->activeSelf(), build == BuildType::development);
    // settings ends with this pass of the loop, so the shared pointer must not outlive it.
    SA::Settings = nullptr;
  }
}

TEST_F(Framework, EditingTheSettingsAssetReloadsTheFrameworkSettings) {
  SettingsData& settings = UseSettings();
  Boot();
  TextSettingsData styles;
  // Set after Boot, so SA::TextSettingsData can only get these styles through OnEdited.
  settings.uiSettings.textStyles = &styles;
  settings.OnEdited();
  EXPECT_EQ(SA::Settings, &settings);
  EXPECT_EQ(SA::TextSettingsData, &styles);
}

}  // namespace
}  // namespace stickfall::test
