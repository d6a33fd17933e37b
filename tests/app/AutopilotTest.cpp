// The autopilot plays the built game through its input, as `stickfall autoplay` and a machine
// without a display run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/autopilot/LevelOutcome.h"
#include "tests/app/RunStickfall.h"
#include "tests/support/TestFolder.h"

namespace stickfall::test {
namespace {

namespace fs = std::filesystem;

// One "level N: ..." line of a run.
struct LevelLine {
  int level = 0;
  std::string result;
  int coins = 0, earned = 0, spent = 0, shots = 0, kills = 0;
};

std::vector<LevelLine> LevelLines(const std::string& output) {
  static const std::regex line(
      R"(^level (\d+): (won|lost) in [0-9.]+ s, coins (\d+) \(\+(\d+) -(\d+)\), weapon \d+ \([A-Za-z]+\), (\d+) shots, (\d+) kills)");
  std::vector<LevelLine> lines;
  std::istringstream stream(output);
  for (std::string text; std::getline(stream, text);) {
    std::smatch match;
    if (!std::regex_search(text, match, line)) continue;
    lines.push_back({std::stoi(match[1]), match[2], std::stoi(match[3]), std::stoi(match[4]),
                     std::stoi(match[5]), std::stoi(match[6]), std::stoi(match[7])});
  }
  return lines;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::istringstream stream(text);
  for (std::string field; std::getline(stream, field, separator);) fields.push_back(field);
  return fields;
}

class Autopilot : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = sf::test::NewTestFolder("autopilot");
  }
  void TearDown() override { fs::remove_all(folder); }

  // Every level of the first three won at the first try, in order, coins adding up line to line.
  static void ExpectFirstThreeWon(const std::vector<LevelLine>& lines) {
    ASSERT_EQ(lines.size(), 3u);
    int coins = 0;  // a new record
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(lines[k].level, k + 1);
      EXPECT_EQ(lines[k].result, "won") << "level " << k + 1;
      EXPECT_GT(lines[k].shots, 0) << "no level is won without firing";
      EXPECT_GT(lines[k].kills, 0);
      EXPECT_EQ(lines[k].coins, coins + lines[k].earned - lines[k].spent) << "level " << k + 1;
      coins = lines[k].coins;
    }
  }

  fs::path folder;
};

TEST_F(Autopilot, WinsTheFirstThreeLevelsWithALineAndACsvRowForEach) {
  const std::string csv = (folder / "run.csv").string();
  const RunOutput run = RunStickfall(
      {"autoplay", "--levels", "3", "--seed", "1", "--data-dir", folder.string(), "--csv", csv});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::vector<LevelLine> lines = LevelLines(run.output);
  ExpectFirstThreeWon(lines);
  EXPECT_EQ(run.output.find("[info]"), std::string::npos) << "only the levels' lines: " << run.output;

  std::ifstream file(csv);
  std::string header;
  ASSERT_TRUE(std::getline(file, header));
  EXPECT_EQ(header, LevelOutcome::kCsvHeader);
  const std::vector<std::string> columns = Split(header, ',');
  std::vector<std::vector<std::string>> rows;
  for (std::string text; std::getline(file, text);) rows.push_back(Split(text, ','));
  ASSERT_EQ(rows.size(), 3u);
  for (size_t k = 0; k < rows.size() && k < lines.size(); ++k) {
    ASSERT_EQ(rows[k].size(), columns.size()) << "row " << k;
    std::map<std::string, std::string> row;
    for (size_t c = 0; c < columns.size(); ++c) row[columns[c]] = rows[k][c];
    EXPECT_EQ(row["level"], std::to_string(k + 1));
    EXPECT_EQ(row["seed"], "1");
    EXPECT_EQ(row["skill"], "0.75");
    EXPECT_EQ(row["attempt"], "1");
    EXPECT_EQ(row["result"], "won");
    EXPECT_GT(std::stod(row["seconds"]), 5) << "game seconds from start to the result";
    EXPECT_EQ(row["shots"], std::to_string(lines[k].shots));
    EXPECT_EQ(row["kills"], std::to_string(lines[k].kills));
    EXPECT_EQ(row["coins"], std::to_string(lines[k].coins));
    EXPECT_EQ(row["coins_earned"], std::to_string(lines[k].earned));
    EXPECT_EQ(row["coins_spent"], std::to_string(lines[k].spent));
    EXPECT_GT(std::stod(row["speed"]), 1) << "headless runs faster than real time";
    EXPECT_GT(std::stod(row["rss_mb"]), 1);
  }
  // The first level is played without the board; after it the coins buy pieces that are merged,
  // and the weapon on the avatar is better by the third level than the first.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][11], "0");
  EXPECT_EQ(rows[0][12], "0");
  EXPECT_GT(std::stoi(rows[1][12]) + std::stoi(rows[2][12]), 0) << "merges";
  EXPECT_GT(std::stoi(rows[2][11]), 0) << "weapon type";

  const RunOutput record = RunStickfall({"save", "show", "--data-dir", folder.string()});
  EXPECT_NE(record.output.find("\"level\": 3"), std::string::npos) << record.output;
}

TEST_F(Autopilot, WithoutADisplayTheGamePlaysItselfThreeLevelsAndEnds) {
  const RunOutput run =
      RunStickfall({"--data-dir", folder.string()}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("No display found (DISPLAY is not set): nothing is drawn, so the game "
                            "plays itself headless."),
            std::string::npos)
      << run.output;
  ExpectFirstThreeWon(LevelLines(run.output));
}

TEST_F(Autopilot, ALevelLostAsOftenAsAllowedEndsTheRunWithExitCodeOne) {
  // The last level with the first pistol, the weakest player and no merging: it cannot be won.
  ASSERT_EQ(RunStickfall({"save", "set", "level=29", "--data-dir", folder.string()}).exitCode, 0);
  const std::string csv = (folder / "run.csv").string();
  const RunOutput run =
      RunStickfall({"autoplay", "--skill", "0", "--no-merge", "--max-tries", "1", "--data-dir",
                    folder.string(), "--csv", csv});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const std::vector<LevelLine> lines = LevelLines(run.output);
  ASSERT_EQ(lines.size(), 1u) << run.output;
  EXPECT_EQ(lines[0].level, 30);
  EXPECT_EQ(lines[0].result, "lost");
  std::ifstream file(csv);
  std::string header, row;
  ASSERT_TRUE(std::getline(file, header));
  ASSERT_TRUE(std::getline(file, row));
  const std::vector<std::string> fields = Split(row, ',');
  ASSERT_EQ(fields.size(), 15u) << row;
  EXPECT_EQ(fields[3], "1");     // attempt
  EXPECT_EQ(fields[4], "lost");  // result
  EXPECT_EQ(fields[12], "0") << "--no-merge merges nothing";
  EXPECT_FALSE(std::getline(file, row)) << "one try was allowed";
  const RunOutput record = RunStickfall({"save", "show", "--data-dir", folder.string()});
  EXPECT_NE(record.output.find("\"level\": 29"), std::string::npos) << record.output;
}

TEST_F(Autopilot, BuysOnlyWhileABetterWeaponCanStillBeMerged) {
  // The same late save and coins, the avatar armed with the seventh or the last (eighth) weapon:
  // below the last one a bought piece can still be merged up into it, past it coins are kept.
  struct Case {
    int weaponLevel;
    bool buys;
  };
  for (const Case& c : {Case{6, true}, Case{7, false}}) {
    SCOPED_TRACE("weaponLevel " + std::to_string(c.weaponLevel));
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_EQ(RunStickfall({"save", "set", "level=17", "coins=5000",
                            "weaponLevel=" + std::to_string(c.weaponLevel), "--data-dir",
                            folder.string()})
                  .exitCode,
              0);
    const std::string csv = (folder / "run.csv").string();
    const RunOutput run = RunStickfall({"autoplay", "--seed", "1", "--max-tries", "1",
                                        "--data-dir", folder.string(), "--csv", csv});
    std::ifstream file(csv);
    std::string header, row;
    ASSERT_TRUE(std::getline(file, header));
    ASSERT_TRUE(std::getline(file, row)) << run.output;
    const std::vector<std::string> fields = Split(row, ',');
    ASSERT_EQ(fields.size(), 15u) << row;
    EXPECT_EQ(fields[11], std::to_string(c.weaponLevel)) << "weapon type";
    if (c.buys) {
      EXPECT_GT(std::stoi(fields[9]), 0) << "coins spent: " << row;
    } else {
      EXPECT_EQ(fields[9], "0") << "coins spent: " << row;
      EXPECT_EQ(fields[12], "0") << "merges: " << row;
    }
  }
}

TEST_F(Autopilot, AimsWithoutTouchingTheDevelopmentWinAndLoseButtons) {
  // A tall monster's stickmen stand near the top of the screen, where the development build's
  // win and lose buttons stay shown during play (35 to 61 % of the width, 90.5 to 94.5 % of the
  // height: Game/Dev Controls in assets/Scenes/Game.json). On these seeds the finger once went
  // down and came up on them, ending the level as the button says instead of by play.
  const glm::vec2 screen(1080, 1920);  // the headless phone
  const glm::vec2 low = glm::vec2(0.35f, 0.905f) * screen, high = glm::vec2(0.61f, 0.945f) * screen;
  for (const char* seed : {"2", "3"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The twelfth level, a large monster, with the seventh weapon.
    ASSERT_EQ(RunStickfall({"save", "set", "level=11", "weaponLevel=6", "--data-dir", folder.string()})
                  .exitCode,
              0);
    const std::string recording = (folder / "run.replay").string();
    const RunOutput run = RunStickfall({"autoplay", "--seed", seed, "--max-tries", "1", "--data-dir",
                                        folder.string(), "--record", recording});
    ASSERT_EQ(LevelLines(run.output).size(), 1u) << run.output;
    std::ifstream file(recording);
    int pointerEvents = 0;
    for (std::string text; std::getline(file, text);) {
      const std::vector<std::string> words = Split(text, ' ');
      if (words.size() != 5 || (words[1] != "down" && words[1] != "move" && words[1] != "up")) continue;
      ++pointerEvents;
      const glm::vec2 at(std::stof(words[3]), std::stof(words[4]));
      EXPECT_FALSE(at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y)
          << "frame " << words[0] << ": the finger at " << at.x << ", " << at.y;
    }
    EXPECT_GT(pointerEvents, 100) << "the level was played by the finger";
  }
}

TEST_F(Autopilot, ACsvFileThatCannotBeWrittenStopsTheRunBeforeItPlays) {
  const RunOutput run = RunStickfall({"autoplay", "--data-dir", folder.string(), "--csv",
                                      (folder / "missing" / "run.csv").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("autoplay: cannot write " + (folder / "missing" / "run.csv").string() +
                            ": No such file or directory"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(LevelLines(run.output).empty());
}

TEST(LevelOutcomeRow, NumbersKeepAtMostThreeDecimalsAndTheRowFollowsTheHeader) {
  const std::pair<double, const char*> numbers[] = {
      {41.2, "41.2"}, {3, "3"}, {0.125, "0.125"}, {2.0 / 3.0, "0.667"}, {1e-6, "0"}, {-0.0004, "0"},
      {1234.5678, "1234.568"}};
  for (const auto& [value, text] : numbers) EXPECT_EQ(ShortNumber(value), text) << value;

  LevelOutcome outcome;
  outcome.level = 7;
  outcome.seed = 18446744073709551615ull;
  outcome.skill = 0.35f;
  outcome.attempt = 2;
  outcome.won = false;
  outcome.seconds = 41.25;
  outcome.shots = 52;
  outcome.kills = 23;
  outcome.coinsEarned = 180;
  outcome.coinsSpent = 120;
  outcome.coins = 340;
  outcome.weaponType = 3;
  outcome.weaponName = "Rifle";
  outcome.merges = 4;
  outcome.speed = 88.8888;
  outcome.rssMb = 54.5;
  EXPECT_EQ(outcome.CsvRow(), "7,18446744073709551615,0.35,2,lost,41.25,52,23,180,120,340,3,4,88.889,54.5");
  EXPECT_EQ(Split(outcome.CsvRow(), ',').size(), Split(LevelOutcome::kCsvHeader, ',').size());
  EXPECT_EQ(outcome.Line(),
            "level 7: lost in 41.3 s, coins 340 (+180 -120), weapon 4 (Rifle), 52 shots, 23 kills, "
            "attempt 2");
}

}  // namespace
}  // namespace stickfall::test
