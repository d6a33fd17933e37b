/*
 * Checks how a sound service decides what is heard and how its volume and on/off settings survive
 * on disk. Playback runs through a SoundRecorder, given a bank, settings and a clock by hand,
 * which keeps a list of the cues that got through. The settings tests write real files in the
 * temporary folder and read them back, with LogCapture counting the warnings. Names built from the
 * process id keep test processes that run at the same time apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/SoundBank.h"
#include "engine/services/SoundRecorder.h"
#include "engine/services/SoundService.h"
#include "engine/services/SoundSettings.h"

namespace sf {
namespace {

using Played = SoundRecorder::Played;

// Shot plays at volume 0.5 with a repeat interval of 0.1, Merge at volume 1 with none. SetBank
// takes an address, so callers keep the returned bank in a local while they play from it.
SoundBank TwoCues() {
  SoundBank bank;
  bank.cues = {{"Shot", "Sounds/shot.wav", 0.5f, 0.1f, 2}, {"Merge", "Sounds/merge.wav", 1, 0, 1}};
  return bank;
}

// The first case shows that the interval runs from the last play that was heard: 0.1 plays
// although a try at 0.0999 was just dropped, and 0.15 is dropped because it is 0.05 after that
// play. The volumes used are exact in binary, such as 0.5 × 0.5 = 0.25, so they can be compared
// with plain equality.
TEST(SoundServiceTest, PlaysWhatPassesTheRepeatLimitAndTheSwitch) {
  const SoundBank bank = TwoCues();
  struct Step {
    double time;
    const char* cue;
  };
  struct Case {
    const char* what;
    SoundSettings settings;
    std::vector<Step> steps;
    std::vector<Played> heard;
  };
  const Case cases[] = {
      {"a repeat inside the interval is dropped, one at the interval plays",
       {1, true},
       {{0, "Shot"}, {0.05, "Shot"}, {0.0999, "Shot"}, {0.1, "Shot"}, {0.15, "Shot"}},
       {{"Shot", 0.5f}, {"Shot", 0.5f}}},
      {"each cue keeps its own clock; a cue without an interval repeats in the same frame",
       {1, true},
       {{0, "Shot"}, {0, "Merge"}, {0, "Merge"}, {0.01, "Shot"}},
       {{"Shot", 0.5f}, {"Merge", 1}, {"Merge", 1}}},
      {"the player's volume scales the cue's", {0.5f, true}, {{0, "Shot"}, {0, "Merge"}},
       {{"Shot", 0.25f}, {"Merge", 0.5f}}},
      {"switched off, nothing plays", {1, false}, {{0, "Shot"}, {1, "Merge"}}, {}},
      {"at volume 0 nothing plays", {0, true}, {{0, "Shot"}, {1, "Merge"}}, {}},
      {"an empty name plays nothing", {1, true}, {{0, ""}, {0, "Merge"}}, {{"Merge", 1}}},
  };
  for (const Case& c : cases) {
    // A new recorder per case starts with no clocks running and nothing heard.
    SoundRecorder sound;
    sound.SetBank(&bank);
    sound.Apply(c.settings);
    for (const Step& step : c.steps) {
      sound.SetTime(step.time);
      sound.Play(step.cue);
    }
    EXPECT_EQ(sound.played, c.heard) << c.what;
  }
}

TEST(SoundServiceTest, AnUnknownCueIsReportedOnceAndOnlyWithABank) {
  LogCapture log;
  SoundRecorder sound;
  sound.Play("Shot");  // no bank: headless runs and tests play nothing and say nothing
  EXPECT_TRUE(log.Lines().empty());

  const SoundBank bank = TwoCues();
  sound.SetBank(&bank);
  for (int i = 0; i < 3; ++i) sound.Play("Shoot");
  sound.Play("Merge");
  // Three plays of the misspelt cue give one message, so a cue asked for every frame cannot flood
  // the log.
  EXPECT_EQ(log.Count("No sound cue \"Shoot\" in the sound bank; it plays nothing"), 1u);
  EXPECT_EQ(sound.Names(), std::vector<std::string>{"Merge"});

  // Without a bank even a known cue is dropped: the count stays at the one Merge heard before.
  sound.SetBank(nullptr);
  sound.Play("Merge");
  EXPECT_EQ(sound.played.size(), 1u);
}

TEST(SoundServiceTest, TheInstalledPlayerIsTheCurrentOneUntilUninstalled) {
  SoundService& silent = SoundService::Current();
  SoundRecorder sound;
  SoundService::Install(&sound);
  EXPECT_EQ(&SoundService::Current(), &sound);
  // Installing null brings back the very object that was current at the start, before the local
  // recorder goes out of scope.
  SoundService::Install(nullptr);
  EXPECT_EQ(&SoundService::Current(), &silent);
}

class SoundSettingsFile : public ::testing::Test {
 protected:
  SoundSettingsFile() {
    folder = std::filesystem::temp_directory_path() /
             ("stickfall-sound-test-" + std::to_string(getpid()));
    // A run that was killed may have left a folder under the same process id, so it is emptied
    // before use.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    path = folder / SoundSettings::fileName;
  }
  ~SoundSettingsFile() override { std::filesystem::remove_all(folder); }

  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // following Load.
  void Put(const std::string& text) { std::ofstream(path) << text; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path folder;
  std::filesystem::path path;
};

TEST_F(SoundSettingsFile, WritesAndReadsBackLeavingOnlyTheFile) {
  EXPECT_EQ(SoundSettings::Load(path), SoundSettings{});  // no file: the defaults
  const SoundSettings chosen{0.3f, false};
  ASSERT_TRUE(chosen.Write(path));
  EXPECT_EQ(Files(), std::vector<std::string>{"sound.json"});
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  EXPECT_EQ(text.str(), "{\n  \"volume\": 0.3,\n  \"enabled\": false\n}\n");
  const SoundSettings read = SoundSettings::Load(path);
  EXPECT_FLOAT_EQ(read.volume, 0.3f);
  EXPECT_FALSE(read.enabled);
}

// A volume out of range is pulled to the nearest end without a warning: 7 becomes 1 and -1 becomes
// 0. A wrong type or a missing key gives up the file as a whole, with one warning.
TEST_F(SoundSettingsFile, ABadFileGivesTheDefaultsWithAWarning) {
  struct Case {
    const char* text;
    bool warns;
    SoundSettings expected;
  };
  const Case cases[] = {
      {"{\"volume\": 0.5, \"enabled\": false}", false, {0.5f, false}},
      {"{\"volume\": 7, \"enabled\": true}", false, {1, true}},
      {"{\"volume\": -1, \"enabled\": true}", false, {0, true}},
      {"", true, {}},
      {"not json", true, {}},
      {"[0.5, true]", true, {}},
      {"{\"volume\": \"loud\", \"enabled\": true}", true, {}},
      {"{\"volume\": 0.5}", true, {}},
  };
  for (const Case& c : cases) {
    Put(c.text);
    LogCapture log;
    EXPECT_EQ(SoundSettings::Load(path), c.expected) << c.text;
    EXPECT_EQ(log.Lines().size(), c.warns ? 1u : 0u) << c.text;
  }
}

TEST_F(SoundSettingsFile, AWriteThatCannotHappenKeepsTheOldFileAndSaysSo) {
  ASSERT_TRUE((SoundSettings{0.6f, true}).Write(path));
  // A folder where the file should go cannot be replaced by a rename.
  const std::filesystem::path blocked = folder / "blocked";
  std::filesystem::create_directories(blocked / "x");
  LogCapture log;
  EXPECT_FALSE((SoundSettings{0.1f, false}).Write(blocked));
  EXPECT_EQ(log.Lines().size(), 1u);
  // The parent folder does not exist, and Write is expected to fail rather than create it.
  EXPECT_FALSE((SoundSettings{0.1f, false}).Write(folder / "missing" / "sound.json"));
  EXPECT_FLOAT_EQ(SoundSettings::Load(path).volume, 0.6f);
  for (const std::string& name : Files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST(SoundServiceTest, SettingsAreLoadedOncePerService) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("stickfall-sound-once-" + std::to_string(getpid()) + ".json");
  ASSERT_TRUE((SoundSettings{0.2f, false}).Write(path));
  SoundRecorder sound;
  // The return value tells whether this call read the file. The file still holds 0.2 at the second
  // call, so reading again would undo the 0.9 applied in between.
  EXPECT_TRUE(sound.LoadSettingsOnce(path));
  EXPECT_EQ(sound.settings(), (SoundSettings{0.2f, false}));
  sound.Apply({0.9f, true});
  EXPECT_FALSE(sound.LoadSettingsOnce(path));  // what the player chose since is kept
  EXPECT_EQ(sound.settings(), (SoundSettings{0.9f, true}));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace sf
