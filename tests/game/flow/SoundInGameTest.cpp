/*
 * Plays the shipped game with a recorder in place of the sound player and checks which cues are
 * asked for, how often and how loud. Each test loads the shipped bank, boots, and then acts
 * through scripted touches, so a sound passes through the real buttons and weapons before it
 * reaches the recorder. The settings test also reads the saved choice back from disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <fstream>
#include <sstream>

#include "engine/services/SoundBank.h"
#include "engine/services/SoundRecorder.h"
#include "engine/services/SoundSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/PanelManager.h"
#include "tests/support/PlayFixture.h"

namespace stickfall::test {
namespace {

// The shipped game with a recording sound player holding the shipped sound bank.
class SoundInGame : public PlayFixture {
 protected:
  SoundInGame() { sf::SoundService::Install(&sound); }
  // The service holds a pointer to the sound member, which is about to be destroyed, so it must be
  // cleared here.
  ~SoundInGame() override { sf::SoundService::Install(nullptr); }

  void UseShippedBank() {
    const sf::SoundBank* bank = engine.resources.Load<sf::SoundBank>("Sounds/Sound Bank");
    ASSERT_NE(bank, nullptr);
    sound.SetBank(bank);
  }

  void Tap(const std::string& path) {
    sf::SceneObject* object = Find(path);
    ASSERT_NE(object, nullptr);
    script.Tap(engine.time.frameCount(), ScreenCentre(*object));
    Frames(3);
  }

  std::string Label(const std::string& path) {
    sf::SceneObject* object = Find(path);
    // A missing object yields an empty text, which fails the caller's comparison instead of
    // crashing.
    return object != nullptr ? object->GetComponent<sf::Text>()->text : "";
  }

  size_t Count(const std::string& cue) const {
    const std::vector<std::string> names = sound.Names();
    return size_t(std::count(names.begin(), names.end(), cue));
  }

  sf::SoundRecorder sound;
};

TEST_F(SoundInGame, TheStartButtonAndTheFirstGunAreHeard) {
  UseShippedBank();
  Boot();
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(sound.played.empty()) << sound.played.front().cue;
  TapStart();
  EXPECT_EQ(sound.Names(), std::vector<std::string>{"Button"});
  // Hold the finger down and stir it: the first pistol fires every half second.
  script.Down(engine.time.frameCount(), {540, 700});
  // 180 frames are three seconds, or about six shots at two a second; the bounds of 4 and 7 leave
  // room for the first and last. The finger swings between x 540 and 541 so that it keeps moving.
  for (int frame = 0; frame < 180; ++frame) {
    script.Move(engine.time.frameCount(), {540.0f + float(frame % 2), 700});
    sound.SetTime(frame / 60.0);  // the recorder's clock for the repeat limit
    Frames(1);
  }
  std::string heard;
  for (const std::string& name : sound.Names()) heard += name + ", ";
  EXPECT_GE(Count("Shot Pistol"), 4u) << heard;
  EXPECT_LE(Count("Shot Pistol"), 7u);
}

TEST_F(SoundInGame, TheSettingsPanelSwitchesSoundOffAndStepsTheVolumeKeepingTheChoice) {
  UseShippedBank();
  Boot();
  PanelManager::manager->SettingsPanel();
  Frames(2);
  const std::string controls = "Canvas/pan_safeArea/Settings/Sound Controls/";
  EXPECT_EQ(Label(controls + "Switch/Label"), "SOUND: ON");
  EXPECT_EQ(Label(controls + "Volume/Label"), "VOLUME 80%");

  Tap(controls + "Volume/Down");
  EXPECT_EQ(Label(controls + "Volume/Label"), "VOLUME 70%");
  // 0.6 * 0.7 = 0.42: the click of the Down button is already played at the new volume.
  EXPECT_NEAR(sound.played.back().volume, 0.6f * 0.7f, 1e-4) << "the button's click, at 70 %";
  Tap(controls + "Switch");
  EXPECT_EQ(Label(controls + "Switch/Label"), "SOUND: OFF");
  EXPECT_FALSE(sound.settings().enabled);
  const size_t heard = sound.played.size();
  // Two steps up from 70 % give 90 %, so the volume still changes while sound is off.
  Tap(controls + "Volume/Up");
  Tap(controls + "Volume/Up");
  EXPECT_EQ(Label(controls + "Volume/Label"), "VOLUME 90%");
  EXPECT_EQ(sound.played.size(), heard) << "switched off, the buttons click silently";

  // Loaded afresh from the file with no explicit save before it, so each change must have been
  // written when it was made.
  const sf::SoundSettings kept = sf::SoundSettings::Load(sf::SoundSettings::DefaultPath());
  EXPECT_FALSE(kept.enabled);
  EXPECT_FLOAT_EQ(kept.volume, 0.9f);
}

}  // namespace
}  // namespace stickfall::test
