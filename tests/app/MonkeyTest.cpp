// `stickfall monkey`: random input over the built game, checked after every frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "tests/app/RunStickfall.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestFolder.h"

namespace stickfall::test {
namespace {

namespace fs = std::filesystem;

std::string LastLine(const std::string& output) {
  std::istringstream stream(output);
  std::string line, last;
  while (std::getline(stream, line)) {
    if (!line.empty()) last = line;
  }
  return last;
}

// How many times the summary line says a screen was entered.
int Visits(const std::string& summary, const std::string& screen) {
  std::smatch match;
  if (!std::regex_search(summary, match, std::regex("[ ,]" + screen + " (\\d+)"))) return -1;
  return std::stoi(match[1]);
}

class Monkey : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = sf::test::NewTestFolder("monkey");
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
};

// The short form of the soak, on a player's record of a few levels with coins to spend: ten
// thousand frames, every check after every frame, over most screens; its recording replays to
// the same world with the checks again.
TEST_F(Monkey, TenThousandFramesBreakNothingAndTheirRecordingReplays) {
  const std::string data = (folder / "data").string();
  ASSERT_EQ(RunStickfall({"save", "set", "level=3", "coins=5000", "--data-dir", data}).exitCode, 0);
  const std::string record = (folder / "run.replay").string();
  const RunOutput run = RunStickfall(
      {"monkey", "--frames", "10000", "--seed", "1", "--data-dir", data, "--record", record});
  const std::string summary = LastLine(run.output);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(summary.starts_with("monkey: 10000 frames, 1 seeds, screens visited boot 1, menu "))
      << summary;
  EXPECT_TRUE(summary.ends_with(", failures 0")) << summary;
  for (const char* screen : {"menu", "board", "shoot", "win", "lose", "settings", "dev"}) {
    EXPECT_GT(Visits(summary, screen), 0) << screen << "\n" << summary;
  }
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

  const RunOutput replay = RunStickfall({"--replay", record, "monkey"});
  EXPECT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_NE(replay.output.find("matches the recording (10000 frames)"), std::string::npos) << replay.output;
  EXPECT_EQ(LastLine(replay.output), summary);
}

// A new player's first minutes: the first level's tap to start and the tutorial.
TEST_F(Monkey, TenThousandFramesFromANewRecordBreakNothing) {
  const RunOutput run = RunStickfall(
      {"monkey", "--frames", "10000", "--seed", "2", "--data-dir", (folder / "data").string()});
  const std::string summary = LastLine(run.output);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(summary.ends_with(", failures 0")) << summary;
  EXPECT_GT(Visits(summary, "shoot"), 1) << summary;
}

// A first start with a privacy notice in the settings (the shipped ones have none, so the other
// runs never see an alert): the notice holds the boot, "Privacy Policy" asks to open its address
// and shows the notice again, "OK" accepts it and the menu comes. The monkey opens no address on
// this machine (a browser opener stands first on the PATH and says whether it was started); it
// lists what it was asked to open.
TEST_F(Monkey, APrivacyNoticeOnAFreshRecordIsAnsweredAndOpensNothingOnTheMachine) {
  const fs::path assets = folder / "assets";
  fs::copy(sf::Resources::Root(), assets, fs::copy_options::recursive);
  const fs::path settings = assets / "SettingsData.json";
  const std::vector<uint8_t> bytes = FileBytes(settings);
  std::string text(bytes.begin(), bytes.end());
  for (const auto& [field, value] : {std::pair{"privacyPolicyTitle", "Your privacy"},
                                     std::pair{"privacyPolicyURL", "https://example.com/privacy"},
                                     std::pair{"privacyPolicyDescription", "We keep your progress."}}) {
    const std::string empty = std::string("\"") + field + "\": \"\"";
    const size_t at = text.find(empty);
    ASSERT_NE(at, std::string::npos) << field;
    text.replace(at, empty.size(), std::string("\"") + field + "\": \"" + value + "\"");
  }
  std::ofstream(settings) << text;
  const fs::path opener = folder / "bin" / "xdg-open";
  fs::create_directories(opener.parent_path());
  std::ofstream(opener) << "#!/bin/sh\necho \"$@\" >> " << (folder / "opened").string() << "\n";
  fs::permissions(opener, fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  const std::vector<std::string> environment{
      "STICKFALL_ASSETS=" + assets.string(),
      "PATH=" + opener.parent_path().string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")};

  const RunOutput run = RunStickfall(
      {"monkey", "--frames", "3000", "--seed", "1", "--data-dir", (folder / "data").string()}, {},
      environment);
  const std::string summary = LastLine(run.output);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(summary.ends_with(", failures 0")) << summary;
  EXPECT_GT(Visits(summary, "alert"), 0) << summary;
  EXPECT_GT(Visits(summary, "menu"), 0) << summary;  // accepted: the boot went on
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
  EXPECT_TRUE(std::regex_search(run.output, std::regex("(^|\n)monkey: web address not opened "
                                                       "x\\d+: https://example\\.com/privacy\n")))
      << run.output;
  EXPECT_FALSE(fs::exists(folder / "opened")) << "the browser opener was started";
}

// A failure names its frame, the seed and the check, ends the run with exit 1, and its recording
// plays the same run to the same failure. Here the content is broken so that an error is logged
// when the game scene starts.
TEST_F(Monkey, AFailureNamesFrameSeedAndCheckAndItsRecordingReplaysIt) {
  const fs::path assets = folder / "assets";
  fs::copy(sf::Resources::Root(), assets, fs::copy_options::recursive);
  // The effects' pools are filled when the game scene starts: a missing effect is an error line
  // there, not a crash.
  ASSERT_TRUE(fs::remove(assets / "World" / "Effects" / "Merge Sparkle.json"));
  const std::vector<std::string> environment{"STICKFALL_ASSETS=" + assets.string()};
  const std::string record = (folder / "failed.replay").string();
  const RunOutput run = RunStickfall({"monkey", "--frames", "2000", "--seed", "4", "--data-dir",
                                      (folder / "data").string(), "--record", record},
                                     {}, environment);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  std::smatch failure;
  ASSERT_TRUE(std::regex_search(run.output, failure,
                                std::regex("monkey: failed at frame (\\d+), seed 4: error logged: ([^\n]+)")))
      << run.output;
  EXPECT_TRUE(LastLine(run.output).ends_with(", failures 1")) << run.output;
  EXPECT_NE(run.output.find("stickfall --replay " + record + " monkey"), std::string::npos) << run.output;
  ASSERT_TRUE(fs::exists(record));

  const RunOutput replay = RunStickfall({"--replay", record, "monkey"}, {}, environment);
  EXPECT_EQ(replay.exitCode, 1) << replay.output;
  EXPECT_NE(replay.output.find(failure[0].str()), std::string::npos) << replay.output;
}

}  // namespace
}  // namespace stickfall::test
