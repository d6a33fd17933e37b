// The balance report: its table's order and checks, the plan's shards, a run's verdict, the
// summary's targets on small fixed tables, and the command itself run as a designer runs it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/balance/BalancePlan.h"
#include "app/balance/BalanceSummary.h"
#include "app/balance/BalanceSweep.h"
#include "app/balance/BalanceTable.h"
#include "tests/app/RunStickfall.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestFolder.h"

// POSIX leaves this declaration to the program. The test that stops the command walks it to hand
// the child a copy of the environment with its own TMPDIR.
extern char** environ;

namespace stickfall {
namespace {

namespace fs = std::filesystem;

// A row of the autoplay CSV with the columns the report reads; the others are fixed.
std::string Row(int level, uint64_t seed, const char* skill, int attempt, bool won,
                double seconds = 30, int shots = 40, int coins = 200, int weapon = 2) {
  // The skill is passed as text so that a test can spell one number two ways, "0.35" and "0.350".
  // The line has 15 columns, the number ParseRow insists on, and the fixed 85.5 near the end is
  // the speed that the summary tests expect to see again.
  std::ostringstream line;
  line << level << ',' << seed << ',' << skill << ',' << attempt << ',' << (won ? "won" : "lost")
       << ',' << seconds << ',' << shots << ",12,150,100," << coins << ',' << weapon << ",2,85.5,140.25";
  return line.str();
}

// Every row ends in a newline, the last one included, so the text can be compared byte for byte
// with a balance.csv that the command wrote.
std::string Csv(const std::vector<std::string>& rows) {
  std::string text = std::string(BalanceTable::kHeader) + "\n";
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// Rows go in exactly as listed and are not sorted here. A line that does not parse marks the test
// as failed but does not end it, so its row is still added.
BalanceTable TableOf(const std::vector<std::string>& rows) {
  BalanceTable table;
  for (const std::string& line : rows) {
    BalanceRow row;
    std::string error;
    EXPECT_TRUE(BalanceTable::ParseRow(line, row, error)) << line << ": " << error;
    table.Add(row);
  }
  return table;
}

// Each test gets a folder of its own, made before it and removed with all its contents after it,
// so fixed file names such as "bad.csv" cannot clash between tests.
class Balance : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = sf::test::NewTestFolder("balance");
  }
  void TearDown() override { fs::remove_all(folder); }

  // The stream is a temporary: it is flushed and closed at the end of its statement, so the file
  // is complete before the path is returned. Binary mode keeps "\r\n" as written, and an existing
  // file of that name is replaced.
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
    return folder / name;
  }

  fs::path folder;
};

TEST_F(Balance, TheTableSortsRowsIntoTheFixedOrderAndRefusesARowGivenTwice) {
  // The rows are shuffled on all four keys: skill first, then seed, level and attempt. Seeds 2 and
  // 10 are there because a text sort would put "10" first.
  BalanceTable table = TableOf({Row(2, 1, "0.75", 1, true), Row(1, 2, "0.35", 2, true),
                                Row(1, 10, "0.35", 1, true), Row(1, 2, "0.35", 1, false),
                                Row(1, 1, "0.75", 1, true), Row(1, 2, "0.35", 3, true)});
  std::string error;
  ASSERT_TRUE(table.Sort(error)) << error;
  std::vector<std::string> order;
  for (const BalanceRow& row : table.rows()) {
    order.push_back(SkillText(row.skill) + "/" + std::to_string(row.seed) + "/" +
                    std::to_string(row.level) + "/" + std::to_string(row.attempt));
  }
  // Seeds and skills sort as numbers, not as text ("10" after "2").
  EXPECT_EQ(order, (std::vector<std::string>{"0.35/2/1/1", "0.35/2/1/2", "0.35/2/1/3", "0.35/10/1/1",
                                             "0.75/1/1/1", "0.75/1/2/1"}));
  // The same shard merged twice would count every run twice.
  table.Append(TableOf({Row(1, 10, "0.350", 1, false)}));
  // The added row spells the skill "0.350" and has another result, yet it is the same run: only
  // the skill's number, seed, level and attempt decide what a duplicate is.
  EXPECT_FALSE(table.Sort(error));
  EXPECT_EQ(error, "skill 0.35, seed 10, level 1, attempt 1 appears twice (a run or a shard given twice?)");
}

TEST_F(Balance, ACsvWithAWrongHeaderOrRowIsRefusedWithItsLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string header = std::string(BalanceTable::kHeader) + "\n";
  const Case cases[] = {
      {"level,seed\n", ": line 1: expected the header " + std::string(BalanceTable::kHeader)},
      {header + Row(1, 1, "0.75", 1, true) + "\n1,1,0.75,2,won\n",
       ": line 3: expected 15 columns, found 5"},
      {header + "1,1,0.75,1,draw,30,40,12,150,100,200,2,2,85.5,140\n",
       ": line 2: result is \"draw\", expected won or lost"},
      {header + "0,1,0.75,1,won,30,40,12,150,100,200,2,2,85.5,140\n",
       ": line 2: level and attempt count from 1 (level 0, attempt 1)"},
      {header + "1,1,0.75,1,won,3o,40,12,150,100,200,2,2,85.5,140\n",
       ": line 2: seconds is not a number: \"3o\""},
      {header + "1,-1,0.75,1,won,30,40,12,150,100,200,2,2,85.5,140\n",
       ": line 2: seed is not a whole number: \"-1\""},
  };
  for (const Case& c : cases) {
    // The same file is overwritten for each case, while the table is new each time, so rows from
    // one case cannot reach the next.
    const fs::path file = Write("bad.csv", c.text);
    BalanceTable table;
    std::string error;
    EXPECT_FALSE(table.Read(file, error)) << c.text;
    EXPECT_EQ(error, file.string() + c.error);
    EXPECT_TRUE(table.rows().empty());
  }
  // Windows line ends and a header-only file (a shard whose runs all failed) are fine.
  BalanceTable table;
  std::string error;
  // The header constant's own "\n" is cut off so that "\r\n" can take its place.
  EXPECT_TRUE(table.Read(Write("crlf.csv", header.substr(0, header.size() - 1) + "\r\n" +
                                               Row(1, 1, "0.75", 1, true) + "\r\n"),
                         error))
      << error;
  EXPECT_TRUE(table.Read(Write("empty.csv", header), error)) << error;
  // Both files were read into the same table, so the one row left shows that Read adds to what is
  // there: the header-only file neither cleared the table nor added to it.
  ASSERT_EQ(table.rows().size(), 1u);
  // The kept line must have lost its "\r", or it would be written out again with it.
  EXPECT_EQ(table.rows()[0].line, Row(1, 1, "0.75", 1, true));
}

TEST_F(Balance, EveryRunIsInExactlyOneShard) {
  struct Case {
    uint64_t seeds;
    size_t skills;
    uint64_t shards;
  };
  // The cases cover an uneven split (32 runs in 5 shards, so 6 or 7 each), more shards than runs
  // (6 runs in 7 shards, so one is empty) and as many shards as runs.
  for (const Case c : {Case{16, 2, 1}, Case{16, 2, 5}, Case{3, 2, 7}, Case{1000, 2, 64}, Case{5, 1, 5}}) {
    BalancePlan plan;
    plan.seeds = c.seeds;
    plan.skills = c.skills == 1 ? std::vector<double>{0.75} : std::vector<double>{0.35, 0.75};
    // A multiset keeps duplicates, so a run handed to two shards makes it differ from the full
    // list. A plain set would hide that.
    std::multiset<std::pair<double, uint64_t>> seen;
    size_t largest = 0, smallest = SIZE_MAX;
    // Shards are numbered from 1 up to and including their count, as in the K/N of --shard.
    for (uint64_t shard = 1; shard <= c.shards; ++shard) {
      const std::vector<BalanceRun> runs = plan.Runs(shard, c.shards);
      largest = std::max(largest, runs.size());
      smallest = std::min(smallest, runs.size());
      for (const BalanceRun& run : runs) seen.insert({run.skill, run.seed});
    }
    std::multiset<std::pair<double, uint64_t>> all;
    for (double skill : plan.skills) {
      for (uint64_t seed = 1; seed <= c.seeds; ++seed) all.insert({skill, seed});
    }
    EXPECT_EQ(seen, all) << c.seeds << " seeds in " << c.shards << " shards";
    // Both sizes are unsigned, but at least one shard has been seen by now, so largest is never
    // below smallest and the difference cannot wrap.
    EXPECT_LE(largest - smallest, 1u) << "shards differ by at most one run";
  }
}

TEST_F(Balance, ARunIsJudgedByItsExitStatusAndWhereItsRowsStop) {
  BalancePlan plan;
  // The report starts at level 2 while the run itself starts at level 1, which is what lets this
  // test see that rows of earlier levels are accepted and then dropped.
  plan.firstLevel = 2;
  plan.lastLevel = 3;
  const BalanceRun run{0.75, 4};
  const std::vector<std::string> wonThrough = {Row(1, 4, "0.75", 1, true), Row(2, 4, "0.75", 1, false),
                                               Row(2, 4, "0.75", 2, true), Row(3, 4, "0.75", 1, true)};
  // Three losses on one level end a run, so this list is a finished run although it never reaches
  // level 3.
  const std::vector<std::string> stopped = {Row(1, 4, "0.75", 1, true), Row(2, 4, "0.75", 1, false),
                                            Row(2, 4, "0.75", 2, false), Row(2, 4, "0.75", 3, false)};
  struct Case {
    const char* what;
    // This is a raw status as waitpid gives it. W_EXITCODE(105, 0) puts the exit code in the high
    // byte, and a bare SIGSEGV stands for death by that signal.
    int status;
    std::vector<std::string> rows;
    // False means that no file is written, which is a different case from a CSV with a header and
    // no rows.
    bool csv;
    std::string problem;  // empty: the run ended well
  };
  // Status and rows have to agree: exit 0 needs the last level won and exit 1 needs a third loss.
  // The same rows that pass with exit 0 are refused when the process was killed by a signal.
  const Case cases[] = {
      {"won every level", W_EXITCODE(0, 0), wonThrough, true, ""},
      {"stopped at its third loss", W_EXITCODE(1, 0), stopped, true, ""},
      {"crashed", SIGSEGV, wonThrough, true, "killed by signal 11 (Segmentation fault)"},
      {"refused its arguments", W_EXITCODE(105, 0), {}, false, "exit status 105"},
      {"exit 0 short of the last level", W_EXITCODE(0, 0),
       {wonThrough[0], wonThrough[1], wonThrough[2]}, true,
       "exit status 0 after level 2 attempt 2 won: the run stopped short"},
      {"exit 1 before its third loss", W_EXITCODE(1, 0), {stopped[0], stopped[1]}, true,
       "exit status 1 after level 2 attempt 1 lost: the run stopped short"},
      {"no CSV", W_EXITCODE(1, 0), {}, false, "exit status 1, and its CSV "},
      {"no level played", W_EXITCODE(0, 0), {}, true, "exit status 0 without playing a level"},
      {"another run's rows", W_EXITCODE(0, 0), {Row(1, 5, "0.75", 1, true)}, true,
       "its CSV holds a row of skill 0.75 seed 5"},
  };
  for (const Case& c : cases) {
    const fs::path csv = folder / "levels.csv";
    // The cases share one path, so the file of the case before must go, or the "no CSV" cases
    // would be judged on its rows.
    fs::remove(csv);
    if (c.csv) Write("levels.csv", Csv(c.rows));
    const RunResult result = BalanceSweep::Judge(plan, run, c.status, csv);
    EXPECT_EQ(result.ok, c.problem.empty()) << c.what << ": " << result.problem;
    // Only the beginning is compared, as a message may go on with details such as the path of the
    // CSV.
    EXPECT_TRUE(result.problem.starts_with(c.problem)) << c.what << ": " << result.problem;
    if (result.ok) {
      // Rows of the levels before the report's first are played (for their coins and weapon)
      // but left out.
      for (const BalanceRow& row : result.rows.rows()) EXPECT_GE(row.level, 2) << c.what;
      // Both good cases have exactly one row at level 1, so one row fewer must remain: 3 of 4.
      EXPECT_EQ(result.rows.rows().size(), c.rows.size() - 1) << c.what;
    }
  }
}

// Levels 1-3, two seeds at each of two skills: the normal skill wins everything on its first try
// in 25, 30 and 40 s, with shots; the low skill wins level 1 on both seeds, level 2 on one and
// level 3 on none.
std::vector<std::string> PassingRows() {
  // Other tests use these 15 rows by position, so their order is part of the contract: 0-8 are the
  // low skill, 9-14 the normal one, each by seed, level and attempt. The normal skill's two times
  // per level give the medians: 24 and 26 make 25. Seed 2 of the low skill has no level 3 row,
  // because its run ended with the third loss on level 2.
  return {
      Row(1, 1, "0.35", 1, true, 28), Row(2, 1, "0.35", 1, true, 33), Row(3, 1, "0.35", 1, false),
      Row(3, 1, "0.35", 2, false),    Row(3, 1, "0.35", 3, false),    Row(1, 2, "0.35", 1, true, 26),
      Row(2, 2, "0.35", 1, false),    Row(2, 2, "0.35", 2, false),    Row(2, 2, "0.35", 3, false),
      Row(1, 1, "0.75", 1, true, 24), Row(2, 1, "0.75", 1, true, 29), Row(3, 1, "0.75", 1, true, 39),
      Row(1, 2, "0.75", 1, true, 26), Row(2, 2, "0.75", 1, true, 31), Row(3, 2, "0.75", 1, true, 41),
  };
}

// The input keeps only a pointer to the table, so the caller must keep the table alive for as long
// as the input is used. Each entry of seedCounts belongs to the skill at the same index.
SummaryInput InputFor(const BalanceTable& table) {
  SummaryInput input;
  input.firstLevel = 1;
  input.lastLevel = 3;
  input.skills = {0.35, 0.75};
  input.seedCounts = {2, 2};
  input.table = &table;
  input.heading = "fixture";
  return input;
}

// The outcomes keep the order of the summary's targets, which the expected lists of the failing
// cases rely on.
std::vector<TargetCheck::Outcome> Outcomes(const BalanceSummary& summary) {
  std::vector<TargetCheck::Outcome> outcomes;
  for (const TargetCheck& check : summary.targets()) outcomes.push_back(check.outcome);
  return outcomes;
}

TEST_F(Balance, TheSummaryShowsEachLevelAtEachSkillAndPassesTheTargets) {
  const BalanceTable table = TableOf(PassingRows());
  const BalanceSummary summary(InputFor(table));
  ASSERT_EQ(summary.levels().size(), 3u);
  const LevelSummary& second = summary.levels()[1];
  // Skills keep the order of the input, so index 0 is 0.35. One of its two seeds won level 2,
  // which gives 0.5, and the three lost attempts of the other count as one seed not won.
  EXPECT_DOUBLE_EQ(second.skills[0].winRate, 0.5);
  EXPECT_DOUBLE_EQ(second.skills[0].medianSeconds, 33);  // the lost seed has no time
  EXPECT_DOUBLE_EQ(second.skills[1].medianSeconds, 30);  // the middle of 29 and 31
  EXPECT_DOUBLE_EQ(second.medianSpeed, 85.5);
  EXPECT_TRUE(summary.targetsMet());
  EXPECT_TRUE(summary.complete());
  const std::string text = summary.Text();
  // The spacing is compared as well, so a change of column width in the table shows up here. The
  // speed of 85.5 is printed rounded, as x86.
  EXPECT_NE(text.find("    2   50 %     33.0   100 %     30.0   x86\n"), std::string::npos) << text;
  // A level without a win has no median, and the table shows a dash in place of a number.
  EXPECT_NE(text.find("    3    0 %        -   100 %     40.0   x86\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PASS  at skill 0.75 every level is won on at least 90 % of seeds"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("FAIL"), std::string::npos) << text;
}

TEST_F(Balance, EachTargetFailsOnTheTableThatMissesIt) {
  using Outcome = TargetCheck::Outcome;
  // One-letter names keep each expected row readable as a pattern. A case must miss its own target
  // and leave the other four passing.
  constexpr Outcome P = Outcome::Pass, F = Outcome::Fail;
  struct Case {
    const char* what;
    // The index counts from 0. A replacement row may stand for another seed or level than the row
    // it pushes out, since the table is built from whatever rows result.
    std::vector<std::pair<size_t, std::string>> replaced;  // index in PassingRows -> new row
    std::vector<Outcome> outcomes;  // 90 %, 20-90 s, rising, low falls, fired
    std::string line;
  };
  // The numbers follow from the medians. A time of 149 s beside 41 s gives 95 s. Level 3 at 21 s
  // stays above the 20 s floor, but medians of 25, 30 and 21 s slope by (21 - 25) / 2 = -2 s a
  // level. For the low skill, win rates of 50, 50 and 100 % rise by 25 points a level. There, seed
  // 1 still has a lost third attempt at level 3 and counts as a winner, as one won attempt is
  // enough.
  const Case cases[] = {
      {"the normal skill loses level 3 once", {{14, Row(3, 2, "0.75", 1, false)}}, {F, P, P, P, P},
       "FAIL  at skill 0.75 every level is won on at least 90 % of seeds (below: level 3 50 %)"},
      {"a level of 95 s", {{11, Row(3, 1, "0.75", 1, true, 149)}}, {P, F, P, P, P},
       "FAIL  at skill 0.75 a level takes 20 to 90 s (median of its wins; outside: level 3 95.0 s)"},
      {"a level of 12 s",
       {{9, Row(1, 1, "0.75", 1, true, 12)}, {12, Row(1, 2, "0.75", 1, true, 12)}},
       {P, F, P, P, P}, "outside: level 1 12.0 s"},
      {"the last level quicker than the first",
       {{11, Row(3, 1, "0.75", 1, true, 21)}, {14, Row(3, 2, "0.75", 1, true, 21)}},
       {P, P, F, P, P}, "FAIL  at skill 0.75 levels take longer through the game (-2.00 s a level"},
      {"the low skill wins level 3 on both seeds",
       {{2, Row(3, 1, "0.35", 1, true)}, {3, Row(3, 2, "0.35", 1, true)},
        {5, Row(1, 2, "0.35", 1, false)}},
       {P, P, P, F, P}, "FAIL  at skill 0.35 the win rate falls as the levels rise (+25.00 points"},
      {"a level won without a shot", {{0, Row(1, 1, "0.35", 1, true, 28, 0)}}, {P, P, P, P, F},
       "FAIL  no level is won without firing (1 won with 0 shots: level 1 at skill 0.35 seed 1)"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy of the passing rows, so replacements do not add up from
    // case to case.
    std::vector<std::string> rows = PassingRows();
    for (const auto& [index, row] : c.replaced) rows[index] = row;
    const BalanceTable table = TableOf(rows);
    const BalanceSummary summary(InputFor(table));
    EXPECT_EQ(Outcomes(summary), c.outcomes) << c.what << "\n" << summary.Text();
    EXPECT_NE(summary.Text().find(c.line), std::string::npos) << c.what << "\n" << summary.Text();
    EXPECT_FALSE(summary.targetsMet()) << c.what;
  }
}

TEST_F(Balance, ALevelNoRunReachedCountsAsNeverWonAndAFailedRunIsNamed) {
  // Both normal runs stop at level 2; the report asked for levels 1-4.
  const BalanceTable table = TableOf({Row(1, 1, "0.75", 1, true), Row(2, 1, "0.75", 1, true),
                                      Row(1, 2, "0.75", 1, true), Row(2, 2, "0.75", 1, true)});
  // The first level is not set, so the check for four levels below also depends on its default
  // being 1.
  SummaryInput input;
  input.lastLevel = 4;
  input.skills = {0.75};
  // The failed seed 3 is not counted here. It appears only among the failures, which make the
  // report incomplete without lowering a win rate.
  input.seedCounts = {2};
  input.table = &table;
  input.failures = {"skill 0.75 seed 3: killed by signal 9 (Killed)"};
  const BalanceSummary summary(input);
  ASSERT_EQ(summary.levels().size(), 4u);
  EXPECT_EQ(summary.levels()[3].skills[0].winRate, 0);
  // A median of -1 marks a level that has no win to take a time from.
  EXPECT_EQ(summary.levels()[3].skills[0].medianSeconds, -1);
  EXPECT_FALSE(summary.complete());
  const std::string text = summary.Text();
  EXPECT_NE(text.find("below: level 3 0 %, level 4 0 %"), std::string::npos) << text;
  EXPECT_NE(text.find("level 3 never won"), std::string::npos) << text;
  EXPECT_NE(text.find("SKIP  the low skill's win rate falls as the levels rise: needs two skills"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("INCOMPLETE: 1 run left out of the figures above\n"
                      "  skill 0.75 seed 3: killed by signal 9 (Killed)\n"),
            std::string::npos)
      << text;
}

// --- the command, run as a designer runs it ---

using Outcome = test::RunOutput;

Outcome Stickfall(const std::vector<std::string>& arguments) { return test::RunStickfall(arguments); }

// The system's own Python is preferred, and only if it cannot be executed is python3 looked up on
// the PATH. Importing matplotlib is the whole test: the shell's status is 0 only if the import
// worked, and its error text is thrown away.
bool ChartsCanBeDrawn() {
  const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  const std::string command = std::string(python) + " -c 'import matplotlib' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

TEST_F(Balance, BadArgumentsAreRefusedWithWhatIsExpected) {
  const std::string out = (folder / "out").string();
  const fs::path csv = Write("rows.csv", Csv(PassingRows()));
  const fs::path header = Write("header.csv", "level,seed,skill\n");
  // The exit code tells at which stage a command was refused: 105 for a bad value, 106 for a
  // missing option, 108 for options that exclude each other, and 3 when the arguments were fine
  // but the CSVs were not.
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  const Case cases[] = {
      {{"--levels", "5-2", "--seeds", "2", "--out", out}, 105,
       "--levels: expected two level numbers from 1, the first no larger: A-B, e.g. 1-30, not \"5-2\""},
      {{"--levels", "0-3", "--seeds", "2", "--out", out}, 105, "not \"0-3\""},
      {{"--levels", "1-x", "--seeds", "2", "--out", out}, 105, "not \"1-x\""},
      {{"--levels", "1-3", "--seeds", "2", "--shard", "3/2", "--out", out}, 105,
       "--shard: expected K/N with 1 <= K <= N, e.g. 3/8, not \"3/2\""},
      {{"--levels", "1-3", "--seeds", "2", "--shard", "0/2", "--out", out}, 105, "not \"0/2\""},
      {{"--levels", "1-3", "--seeds", "0", "--out", out}, 105, "--seeds: Value 0 not in range 1 to 1000000"},
      {{"--levels", "1-3", "--seeds", "2"}, 106, "--out is required"},
      {{"--seeds", "2", "--out", out}, 106, "--levels is required"},
      {{"--levels", "1-3", "--out", out}, 106, "--seeds is required"},
      {{"--levels", "1-3", "--seeds", "2", "--skills", "0.35,1.5", "--out", out}, 105,
       "--skills: expected skills from 0 to 1, separated by commas, e.g. 0.35,0.75, not \"0.35,1.5\""},
      {{"--levels", "1-3", "--seeds", "2", "--skills", "0.75,0.750", "--out", out}, 105,
       "the skill 0.75 is given twice"},
      {{"--merge", csv.string(), "--shard", "1/2", "--out", out}, 108, "--shard excludes --merge"},
      {{"--merge", (folder / "none.csv").string(), "--out", out}, 105, "File does not exist"},
      {{"--merge", header.string(), "--out", out}, 3,
       header.string() + ": line 1: expected the header level,seed,skill,attempt,result"},
      {{"--merge", csv.string(), csv.string(), "--out", out}, 3,
       "skill 0.35, seed 1, level 1, attempt 1 appears twice"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"balance"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome run = Stickfall(arguments);
    std::string shown;
    for (const std::string& word : c.arguments) shown += word + " ";
    EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.output;
    // The message needs only to occur somewhere in the output, so a case may give just the part
    // that tells it from the others.
    EXPECT_NE(run.output.find(c.message), std::string::npos) << shown << "\n" << run.output;
  }
  // All the cases name the same folder, so this one check after the loop covers each of them.
  EXPECT_FALSE(fs::exists(out)) << "nothing refused writes a report";
}

TEST_F(Balance, MergingReportsOnTheRowsAndNamesRunsCutShortOrMissing) {
  // The passing table, but seed 2 of the normal skill stops after level 2 (its shard crashed).
  std::vector<std::string> rows = PassingRows();
  // Index 14 is the normal skill's seed 2 at level 3. Without it that run ends on a won level 2,
  // which is neither the last level nor a third loss.
  rows.erase(rows.begin() + 14);
  // The cut at 9 falls between the two skills. The files are then merged in reverse, so the sorted
  // result cannot come from the order of the arguments.
  const fs::path first = Write("a.csv", Csv({rows.begin(), rows.begin() + 9}));
  const fs::path second = Write("b.csv", Csv({rows.begin() + 9, rows.end()}));
  const fs::path out = folder / "report";
  Outcome run = Stickfall({"balance", "--merge", second.string(), first.string(), "--seeds", "3",
                           "--out", out.string()});
  // Exit status 2 means that the report was written but is incomplete.
  EXPECT_EQ(run.exitCode, 2) << run.output;
  const std::string summary = test::FileText(out / "summary.txt");
  EXPECT_NE(run.output.find(summary), std::string::npos) << "the summary is printed too";
  // The levels were not given, so they come from the rows. Of the 14 rows, the 2 of the run cut
  // short are left out, which leaves 12 attempts in 3 runs.
  EXPECT_NE(summary.find("balance: levels 1-3, skills 0.35 and 0.75, merged from 2 CSVs (3 runs, "
                         "12 level attempts)"),
            std::string::npos)
      << summary;
  // The three are the run cut short and seed 3 at both skills, which --seeds 3 asks for and no CSV
  // holds.
  EXPECT_NE(summary.find("INCOMPLETE: 3 runs left out"), std::string::npos) << summary;
  EXPECT_NE(summary.find("skill 0.75 seed 2: its rows stop at level 2 attempt 1 won, short of the "
                         "end of its run"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("skill 0.35 seed 3: no rows in the CSVs"), std::string::npos) << summary;
  EXPECT_NE(summary.find("skill 0.75 seed 3: no rows in the CSVs"), std::string::npos) << summary;
  // The merged CSV holds the rows in the fixed order, without the run cut short.
  rows.erase(rows.begin() + 12, rows.begin() + 14);
  EXPECT_EQ(test::FileText(out / "balance.csv"), Csv(rows));

  // The skip returns from the test here, so what follows, the exit status of the complete table
  // included, is checked only where matplotlib can be imported.
  if (!ChartsCanBeDrawn()) GTEST_SKIP() << "matplotlib is not installed (scripts/setup installs it)";
  for (const char* chart : {"winrate.png", "duration.png", "economy.png"}) {
    const std::string picture = test::FileText(out / chart);
    // The size and the eight-byte PNG signature are checked together, so that neither a tiny
    // picture nor a large file of another kind will do.
    EXPECT_GT(picture.size(), 10000u) << chart;
    EXPECT_TRUE(picture.starts_with("\x89PNG\r\n\x1a\n")) << chart;
  }
  // A complete table whose targets are all met exits 0.
  run = Stickfall({"balance", "--merge", Write("all.csv", Csv(PassingRows())).string(), "--out",
                   (folder / "passing").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

// The rows without their last two columns, speed and rss_mb: measures of the machine, not of
// the game, they differ from one run of a seed to the next.
std::string GameColumns(const std::string& csv) {
  std::istringstream in(csv);
  std::string text;
  for (std::string line; std::getline(in, line);) {
    for (int column = 0; column < 2; ++column) line.erase(line.rfind(','));
    text += line + "\n";
  }
  return text;
}

TEST_F(Balance, ASweepWritesEveryRunsRowsInTheFixedOrder) {
  const fs::path out = folder / "report";
  const Outcome run = Stickfall({"balance", "--levels", "1-2", "--seeds", "2", "--jobs", "4",
                                 "--out", out.string()});
  // Whether the game meets its targets is not the question here, so 0 and 1 will both do. An
  // incomplete or refused report would end the test.
  ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.output;
  EXPECT_NE(run.output.find("balance: 4 runs in"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(", 0 failed"), std::string::npos) << run.output;
  BalanceTable table;
  std::string error;
  ASSERT_TRUE(table.Read(out / "balance.csv", error)) << error;
  // Each run plays level 1, then level 2 once level 1 is won, in the order skill, seed, level,
  // attempt whichever run ended first.
  std::vector<std::string> order;
  for (const BalanceRow& row : table.rows()) {
    order.push_back(SkillText(row.skill) + "/" + std::to_string(row.seed) + "/" +
                    std::to_string(row.level));
    EXPECT_GT(row.seconds, 0) << row.line;
    EXPECT_GT(row.speed, 0) << row.line;
  }
  // This folds the attempts at one level into one entry. It joins only neighbours, so a run whose
  // rows were split up would show twice and fail the comparison.
  order.erase(std::unique(order.begin(), order.end()), order.end());
  EXPECT_EQ(order, (std::vector<std::string>{"0.35/1/1", "0.35/1/2", "0.35/2/1", "0.35/2/2",
                                             "0.75/1/1", "0.75/1/2", "0.75/2/1", "0.75/2/2"}))
      << test::FileText(out / "balance.csv");
  // The folded list above says nothing about attempts, so the file's rows are also compared one by
  // one with a sorted copy.
  BalanceTable sorted = table;
  ASSERT_TRUE(sorted.Sort(error)) << error;
  for (size_t i = 0; i < table.rows().size(); ++i) {
    EXPECT_EQ(table.rows()[i].line, sorted.rows()[i].line) << "row " << i << " out of order";
  }
  const std::string summary = test::FileText(out / "summary.txt");
  EXPECT_NE(summary.find("balance: levels 1-2, seeds 1-2, skills 0.35 and 0.75 (4 runs, "),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("\n    2  "), std::string::npos) << summary;
}

TEST_F(Balance, TheShardsOfASweepHoldEachRunOnceAndMergeIntoTheWholeSweep) {
  // The whole sweep and its two halves at once, as a job array would play them.
  const std::vector<std::string> sweep{"balance", "--levels", "1", "--seeds", "2"};
  // The additions are taken by value and the shared words are put in front, so the three commands
  // differ only in what follows them.
  auto with = [&sweep](std::vector<std::string> more) {
    more.insert(more.begin(), sweep.begin(), sweep.end());
    return more;
  };
  // Each thread writes to its own result, and the results are read only after the joins. The joins
  // must also come before the first ASSERT, since leaving the test with a running std::thread
  // would terminate the program.
  Outcome whole, first, second;
  std::thread a([&] { whole = Stickfall(with({"--jobs", "4", "--out", (folder / "whole").string()})); });
  std::thread b([&] {
    first = Stickfall(with({"--jobs", "2", "--shard", "1/2", "--out", (folder / "shards").string()}));
  });
  std::thread c([&] {
    second = Stickfall(with({"--jobs", "2", "--shard", "2/2", "--out", (folder / "shards").string()}));
  });
  a.join();
  b.join();
  c.join();
  ASSERT_NE(whole.exitCode, 3) << whole.output;
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(second.exitCode, 0) << second.output;
  // Both shards write to the same folder at the same time, which works because each file name
  // carries the shard's number.
  const fs::path shards[] = {folder / "shards" / "balance-shard-1-of-2.csv",
                             folder / "shards" / "balance-shard-2-of-2.csv"};
  EXPECT_FALSE(fs::exists(folder / "shards" / "summary.txt")) << "a shard is no report";
  std::set<std::pair<std::string, uint64_t>> sharded;
  for (const fs::path& shard : shards) {
    BalanceTable part;
    std::string error;
    ASSERT_TRUE(part.Read(shard, error)) << error;
    std::set<std::pair<std::string, uint64_t>> own;
    for (const BalanceRow& row : part.rows()) own.insert({SkillText(row.skill), row.seed});
    // Two seeds at two skills make four runs, so each half must hold two.
    EXPECT_EQ(own.size(), 2u) << shard;
    // The insert reports false for a run that is already there, which means that another shard has
    // played it.
    for (const auto& pair : own) EXPECT_TRUE(sharded.insert(pair).second) << "a run in two shards";
  }
  EXPECT_EQ(sharded, (std::set<std::pair<std::string, uint64_t>>{
                         {"0.35", 1}, {"0.35", 2}, {"0.75", 1}, {"0.75", 2}}));
  // The shards are given in reverse order, and the levels and seeds are named so that the merge
  // knows which runs to expect.
  const Outcome merged = Stickfall({"balance", "--merge", shards[1].string(), shards[0].string(),
                                    "--levels", "1", "--seeds", "2", "--out",
                                    (folder / "merged").string()});
  EXPECT_EQ(merged.exitCode, whole.exitCode) << merged.output;
  // Byte equality holds only because a run of one seed plays out the same every time, and because
  // the columns measuring the machine are cut off first.
  EXPECT_EQ(GameColumns(test::FileText(folder / "merged" / "balance.csv")),
            GameColumns(test::FileText(folder / "whole" / "balance.csv")));
  // This makes sure that the equal texts hold real rows: level 1, seed 2, skill 0.75, first
  // attempt.
  EXPECT_NE(GameColumns(test::FileText(folder / "whole" / "balance.csv")).find("\n1,2,0.75,1,"),
            std::string::npos);
}

TEST_F(Balance, AFailedRunIsNamedAndTheReportStillComesOut) {
  // Every run is stopped at once by its time limit: the report is written, marked incomplete.
  const fs::path out = folder / "report";
  // The limit of 0.001 s is far shorter than a run needs, so the single run fails without a broken
  // game being required.
  const Outcome run = Stickfall({"balance", "--levels", "1", "--seeds", "1", "--skills", "0.75",
                                 "--timeout", "0.001", "--out", out.string()});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("run 1 of 1 FAILED: skill 0.75 seed 1: still running after"),
            std::string::npos)
      << run.output;
  const std::string summary = test::FileText(out / "summary.txt");
  EXPECT_NE(summary.find("INCOMPLETE: 1 run left out"), std::string::npos) << summary;
  // The summary must lead the reader to the output kept from the failed run, in a folder named
  // after its skill and seed.
  EXPECT_NE(summary.find((out / "failed" / "skill-0.75-seed-1" / "output.txt").string()),
            std::string::npos)
      << summary;
  // With no good run the CSV still gets its header, so it remains a file that the table can read.
  EXPECT_EQ(test::FileText(out / "balance.csv"), std::string(BalanceTable::kHeader) + "\n");
}

// A sweep whose command is stopped (Ctrl-C, a batch engine's time limit) stops its runs with it:
// left alone they would play on for minutes on every core, their folders never removed.
TEST_F(Balance, StoppingTheCommandStopsItsRunsAndRemovesTheirFolders) {
  // The child makes its temporary folders under TMPDIR, so pointing it at the test's folder lets
  // the test count them. The string must live until the spawn, as envp holds only a pointer into
  // it.
  const std::string tmp = "TMPDIR=" + folder.string();
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // The inherited TMPDIR is left out so that the child does not find two entries of that name.
    if (!std::string_view(*entry).starts_with("TMPDIR=")) envp.push_back(*entry);
  }
  envp.push_back(const_cast<char*>(tmp.c_str()));
  envp.push_back(nullptr);
  // Thirty levels keep the runs busy until the signal comes. Two skills at two seeds are four
  // runs, but two jobs mean that two play at a time.
  std::vector<std::string> words{STICKFALL_EXECUTABLE, "balance", "--levels", "1-30", "--seeds", "2",
                                 "--jobs", "2", "--out", (folder / "report").string()};
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must not be changed or resized before the
  // spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string output = (folder / "output.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions are carried out in the order they are added: standard output has to be the file
  // before standard error is made a copy of it.
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t balance = 0;
  ASSERT_EQ(posix_spawn(&balance, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);

  // Once its two runs have their folders, they are playing.
  auto runFolders = [this] {
    size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (!entry.path().filename().string().starts_with("stickfall-balance-")) continue;
      for ([[maybe_unused]] const fs::directory_entry& run : fs::directory_iterator(entry.path())) {
        ++count;
      }
    }
    return count;
  };
  // The wait is at most 500 times 20 ms, about 10 s, and ends as soon as both folders are there.
  for (int wait = 0; wait < 500 && runFolders() < 2; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(runFolders(), 2u) << test::FileText(output);
  // A folder exists a moment before its game is under way, so the signal is held back a little
  // longer.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(balance, SIGTERM);
  int status = 0;
  ::waitpid(balance, &status, 0);
  // The command must catch the signal, clean up and exit by itself. Had the signal killed it
  // directly, WIFEXITED would be false.
  ASSERT_TRUE(WIFEXITED(status)) << test::FileText(output);
  // The status follows the shell's convention, 128 plus the signal's number: 143 for SIGTERM.
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << test::FileText(output);
  EXPECT_NE(test::FileText(output).find("balance: stopped by signal 15 (Terminated) after"),
            std::string::npos)
      << test::FileText(output);
  EXPECT_EQ(runFolders(), 0u);
  EXPECT_FALSE(fs::exists(folder / "report" / "balance.csv"));
  // No process is left playing a run of this sweep (their arguments name the folder).
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    // Read with read(2): a process may end between the listing and the read.
    std::string command;
    const int file = ::open((entry.path() / "cmdline").c_str(), O_RDONLY);
    // Entries of /proc that are not processes have no such file, and a process may have ended
    // since the listing. Both are passed over.
    if (file < 0) continue;
    char buffer[4096];
    // The arguments in cmdline are separated by zero bytes, so the buffer is appended by length.
    // Treated as a C string it would end after the program's name. The loop stops at the end of
    // the file or on an error.
    for (ssize_t got; (got = ::read(file, buffer, sizeof(buffer))) > 0;) command.append(buffer, size_t(got));
    ::close(file);
    EXPECT_EQ(command.find(folder.string() + "/stickfall-balance-"), std::string::npos)
        << entry.path() << ": " << command;
  }
}

}  // namespace
}  // namespace stickfall
