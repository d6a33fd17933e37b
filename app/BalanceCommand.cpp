// `stickfall balance`: plays the autopilot through the levels on many seeds at two skills, one
// child process per run on every core, and reports how the levels play: the rows of every level
// attempt, a one-screen summary with the game's targets checked, and charts drawn by
// scripts/balance_report.py. A sweep too large for one machine is split with --shard and its
// shards' CSVs joined with --merge. docs/BALANCE.md says how to read it.
#include <CLI/CLI.hpp>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/Commands.h"
#include "app/OptionChecks.h"
#include "app/balance/BalancePlan.h"
#include "app/balance/BalanceSummary.h"
#include "app/balance/BalanceSweep.h"
#include "app/balance/BalanceTable.h"

// Declared at global scope to name the C library's own variable; within the namespace it would be
// a different symbol. DrawCharts passes it on so that the chart script inherits this process's
// environment.
extern char** environ;

namespace stickfall {
namespace {

namespace fs = std::filesystem;

// The command's exit codes (bad arguments exit with the command line's own codes).
constexpr int kTargetsMet = 0;
// Returned only for a complete report with its charts; when something is missing, kIncomplete
// takes precedence over a missed target.
constexpr int kTargetMissed = 1;
constexpr int kIncomplete = 2;  // the report is out, but a run failed or its charts are missing
// Returned when the work ends before a report, or a shard's CSV, could be written.
constexpr int kNoReport = 3;

// The options as typed. Empty text and zero stand for "not given": no `merge` files means a sweep
// is played, and 0 `jobs` means one per core. `skills` starts with a default, so `skillsGiven` is
// needed to tell a typed list from that default.
struct BalanceArguments {
  std::string levels;
  uint64_t seeds = 0;
  std::string skills = "0.35,0.75";
  bool skillsGiven = false;
  unsigned jobs = 0;
  std::string shard;
  bool noMerge = false;
  double timeout = 0;  // a loaded machine can take long over a full run: no limit unless asked
  std::vector<std::string> merge;
  std::string out;
};

// Numbers of levels, skills and shards as the plan reads them: refused with what is expected.
CLI::Validator Checked(bool (*parse)(const std::string&, std::string&)) {
  return CLI::Validator(
      [parse](const std::string& text) {
        // CLI11 takes an empty string as "accepted" and other text as the reason for refusal, so a
        // parser that returns false must also fill in `error`.
        std::string error;
        return parse(text, error) ? std::string() : error;
      },
      "");
}

// This and the next two only try the parse and drop the values. Sweep and Merge parse the same
// text again, and can ignore the outcome because a refused word never gets that far.
bool LevelsWord(const std::string& text, std::string& error) {
  int first = 0, last = 0;
  return ParseLevelRange(text, first, last, error);
}
bool ShardWord(const std::string& text, std::string& error) {
  uint64_t shard = 0, count = 0;
  return ParseShard(text, shard, count, error);
}
bool SkillsWord(const std::string& text, std::string& error) {
  std::vector<double> skills;
  return ParseSkills(text, skills, error);
}

// Joins the skills as prose: one gives "skill A", two "skills A and B", three "skills A, B and C".
std::string SkillList(const std::vector<double>& skills) {
  std::string text = skills.size() == 1 ? "skill " : "skills ";
  for (size_t i = 0; i < skills.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == skills.size() ? " and " : ", ") + SkillText(skills[i]);
  }
  return text;
}

// A range of one level is written as "level 7", a longer one as "levels 1-20".
std::string LevelsText(int first, int last) {
  return first == last ? "level " + std::to_string(first)
                       : "levels " + std::to_string(first) + "-" + std::to_string(last);
}

// The chart script runs under the distribution's interpreter, the one scripts/setup installs
// matplotlib for; another python3 first on PATH (a per-user install) may lack it.
int DrawCharts(const fs::path& csv, const fs::path& out, const SummaryInput& input) {
  // The number of runs behind each skill goes to the script as skill=count pairs: skills A and B
  // with 20 and 19 finished runs become "A=20,B=19". Runs that failed are already taken off these
  // counts.
  std::string runs;
  for (size_t s = 0; s < input.skills.size(); ++s) {
    runs += (s == 0 ? "" : ",") + SkillText(input.skills[s]) + "=" +
            std::to_string(input.seedCounts[s]);
  }
  const bool distribution = ::access("/usr/bin/python3", X_OK) == 0;
  std::vector<std::string> words{distribution ? "/usr/bin/python3" : "python3",
                                 STICKFALL_REPORT_SCRIPT,
                                 csv.string(),
                                 "--out",
                                 out.string(),
                                 "--levels",
                                 std::to_string(input.firstLevel) + "-" +
                                     std::to_string(input.lastLevel),
                                 "--runs",
                                 runs};
  // The pointers lead into the strings of `words`, which must stay unchanged until the child is
  // started. The null at the end is how posix_spawnp finds the end of the list.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself instead of setting errno, hence strerror(failed)
  // below. A name without a slash is looked up on PATH, which is how plain "python3" is found.
  const int failed = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    std::fprintf(stderr, "balance: charts not drawn: cannot start %s: %s\n", argv[0],
                 std::strerror(failed));
    return kIncomplete;
  }
  int status = 0;
  // A signal handled while waiting interrupts waitpid; the wait is then started again, as the
  // child is still running.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first, here and in
  // the message.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "balance: charts not drawn: %s %s ended with %s %d\n", argv[0],
                 STICKFALL_REPORT_SCRIPT, WIFEXITED(status) ? "exit status" : "signal",
                 WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    return kIncomplete;
  }
  return kTargetsMet;
}

// balance.csv, summary.txt (also printed) and the charts; the exit code.
int WriteReport(const fs::path& out, const BalanceTable& table, const SummaryInput& input) {
  // The CSV is written first because the chart script reads it from disk. If that fails, nothing
  // else of the report is attempted.
  std::string error;
  const fs::path csv = out / "balance.csv";
  if (!table.Write(csv, error)) {
    std::fprintf(stderr, "balance: %s\n", error.c_str());
    return kNoReport;
  }
  // Charts of an earlier report in the same folder would pass for this one's if drawing fails.
  std::error_code code;
  for (const char* chart : {"winrate.png", "duration.png", "economy.png"}) fs::remove(out / chart, code);
  const BalanceSummary summary(input);
  const std::string text = summary.Text();
  std::ofstream(out / "summary.txt", std::ios::binary | std::ios::trunc) << text;
  std::fputs(text.c_str(), stdout);
  // The chart script shares this process's stdout. Flushing before it starts keeps the summary
  // ahead of whatever the script prints.
  std::fflush(stdout);
  const int charts = DrawCharts(csv, out, input);
  std::printf("balance: wrote %s and summary.txt%s\n", csv.string().c_str(),
              charts == kTargetsMet ? ", winrate.png, duration.png, economy.png" : " (no charts)");
  // An incomplete report is never passed off as a verdict: the targets decide the exit code only
  // when all runs and charts are there.
  if (!summary.complete() || charts != kTargetsMet) return kIncomplete;
  return summary.targetsMet() ? kTargetsMet : kTargetMissed;
}

// A temporary folder for the runs' data folders, CSVs and output, removed when the sweep is done.
fs::path MakeWorkFolder(std::string& error) {
  std::error_code code;
  std::string pattern = (fs::temp_directory_path(code) / "stickfall-balance-XXXXXX").string();
  // mkdtemp replaces the six X's within `pattern` and creates the folder, so `pattern` holds the
  // real name afterwards. A failure is told to the caller by an empty path and the text in
  // `error`.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a folder for the runs in " + fs::temp_directory_path(code).string() +
            ": " + std::strerror(errno);
    return {};
  }
  return pattern;
}

// Plays the planned runs and reports on them. A whole sweep ends in WriteReport; a shard only
// writes its rows, for Merge to join later. Runs work in a temporary folder, so whatever is worth
// keeping of a failed run must be copied out before that folder is removed.
int Sweep(const BalanceArguments& arguments) {
  BalancePlan plan;
  std::string error;
  ParseLevelRange(arguments.levels, plan.firstLevel, plan.lastLevel, error);
  ParseSkills(arguments.skills, plan.skills, error);
  plan.seeds = arguments.seeds;
  // Without `--shard` the plan is treated as part 1 of 1, which is all of its runs.
  uint64_t shard = 1, shardCount = 1;
  if (!arguments.shard.empty()) ParseShard(arguments.shard, shard, shardCount, error);
  const bool sharded = !arguments.shard.empty();

  const fs::path out = arguments.out;
  std::error_code code;
  fs::create_directories(out, code);
  if (code) {
    std::fprintf(stderr, "balance: cannot make the folder %s: %s\n", out.string().c_str(),
                 code.message().c_str());
    return kNoReport;
  }
  // A whole sweep's failed runs replace an earlier report's; shards share the folder and each
  // names only its own runs.
  if (!sharded) fs::remove_all(out / "failed", code);
  // Made only after the output folder is known to exist, so that the earlier return leaves no
  // temporary folder behind.
  const fs::path work = MakeWorkFolder(error);
  if (work.empty()) {
    std::fprintf(stderr, "balance: %s\n", error.c_str());
    return kNoReport;
  }

  SweepOptions options;
  options.plan = plan;
  options.runs = plan.Runs(shard, shardCount);
  // hardware_concurrency may return 0 when the number of cores is unknown; the maximum keeps at
  // least one run going.
  options.jobs = arguments.jobs > 0 ? arguments.jobs : std::max(1u, std::thread::hardware_concurrency());
  options.noMerge = arguments.noMerge;
  options.timeoutSeconds = arguments.timeout;
  options.workFolder = work;
  // Prints one line as each run ends. A row is one attempt, so a run that lost level 1, won it and
  // then won level 2 shows "2 levels won, 3 attempts".
  options.onRunEnded = [](const RunResult& result, size_t done, size_t total) {
    if (result.ok) {
      const std::vector<BalanceRow>& rows = result.rows.rows();
      int won = 0;
      for (const BalanceRow& row : rows) won += row.won ? 1 : 0;
      std::printf("run %zu of %zu: skill %s seed %llu: %d levels won, %zu attempts, %.1f s\n", done,
                  total, SkillText(result.run.skill).c_str(),
                  static_cast<unsigned long long>(result.run.seed), won, rows.size(),
                  result.wallSeconds);
    } else {
      std::printf("run %zu of %zu FAILED: %s\n", done, total, result.problem.c_str());
    }
    // Flushed on every run so that progress shows at once even when stdout is a pipe or a file,
    // which is otherwise buffered in blocks.
    std::fflush(stdout);
  };
  const std::string what = LevelsText(plan.firstLevel, plan.lastLevel) + ", seeds 1-" +
                           std::to_string(plan.seeds) + ", " + SkillList(plan.skills) +
                           (arguments.noMerge ? ", never merging" : "");
  std::printf("balance: %zu runs of %s%s, %u at once\n", options.runs.size(), what.c_str(),
              sharded ? (", shard " + arguments.shard).c_str() : "", options.jobs);
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  int stoppedBy = 0;
  const std::vector<RunResult> results = BalanceSweep::Run(options, stoppedBy);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A stopped sweep has only part of its runs, so it gives no report and keeps nothing from the
  // work folder. The exit code follows the shell's custom of 128 plus the signal: SIGINT, which is
  // 2, gives 130.
  if (stoppedBy != 0) {
    fs::remove_all(work, code);
    std::fprintf(stderr, "balance: stopped by signal %d (%s) after %.1f s: its runs were stopped, "
                 "no report written\n", stoppedBy, strsignal(stoppedBy), seconds);
    return 128 + stoppedBy;
  }

  BalanceTable table;
  SummaryInput input;
  input.firstLevel = plan.firstLevel;
  input.lastLevel = plan.lastLevel;
  input.skills = plan.skills;
  // Each skill starts with all its seeds, and the loop below takes one off per failed run: with 20
  // seeds and one failure at a skill, its count ends at 19.
  input.seedCounts.assign(plan.skills.size(), plan.seeds);
  for (const RunResult& result : results) {
    // Only rows of finished runs enter the table. A failed run's partial rows would make its
    // levels look played to the end.
    if (result.ok) {
      table.Append(result.rows);
      continue;
    }
    // A failed run's output and rows are kept beside the report, where its problem points.
    const fs::path kept = out / "failed" / result.folder.filename();
    fs::create_directories(kept, code);
    // A run may have failed before writing one of these. Errors go into `code` and are passed
    // over, so a file that can't be copied doesn't stop the report.
    for (const char* name : {"output.txt", "levels.csv"}) {
      fs::copy_file(result.folder / name, kept / name, fs::copy_options::overwrite_existing, code);
    }
    input.failures.push_back(result.problem + " (its output: " + (kept / "output.txt").string() + ")");
    // Skills are compared with SameSkill, as everywhere in this file, not with == on doubles.
    for (size_t s = 0; s < plan.skills.size(); ++s) {
      if (SameSkill(plan.skills[s], result.run.skill)) --input.seedCounts[s];
    }
  }
  // Must stay after the loop above, which copies the failed runs' files out of this folder.
  fs::remove_all(work, code);
  if (!table.Sort(error)) {
    std::fprintf(stderr, "balance: %s\n", error.c_str());
    return kNoReport;
  }
  std::printf("balance: %zu runs in %.1f s, %zu failed\n", results.size(), seconds,
              input.failures.size());
  // A shard sees only part of the runs, so no targets are judged and no charts drawn. Its number
  // is in the file name, as in balance-shard-2-of-4.csv, which lets shards share one folder. Exit
  // code 0 means here only that none of its runs failed.
  if (sharded) {
    const fs::path csv = out / ("balance-shard-" + std::to_string(shard) + "-of-" +
                                std::to_string(shardCount) + ".csv");
    if (!table.Write(csv, error)) {
      std::fprintf(stderr, "balance: %s\n", error.c_str());
      return kNoReport;
    }
    for (const std::string& failure : input.failures) std::printf("FAILED: %s\n", failure.c_str());
    std::printf("balance: wrote %s\n", csv.string().c_str());
    return input.failures.empty() ? kTargetsMet : kIncomplete;
  }
  // `input` keeps a pointer, not a copy: `table` has to live until WriteReport returns.
  input.table = &table;
  input.heading = "balance: " + what + " (" + std::to_string(results.size()) + " runs, " +
                  std::to_string(table.rows().size()) + " level attempts)";
  return WriteReport(out, table, input);
}

// Builds the same report as Sweep, but from rows read out of CSVs. Nothing tells it directly which
// runs were played or how they ended, so it works this out from the rows: which levels and skills
// occur, where each run stops, and, with `--seeds`, which runs are absent.
int Merge(const BalanceArguments& arguments) {
  BalanceTable table;
  std::string error;
  for (const std::string& file : arguments.merge) {
    if (!table.Read(file, error)) {
      std::fprintf(stderr, "balance --merge: %s\n", error.c_str());
      return kNoReport;
    }
  }
  // What follows relies on the order. `seen` compares a skill only with the one before it, and
  // `lastRows` takes the highest index as a run's last attempt, so equal skills must lie together
  // and a run's attempts must be in sequence.
  if (!table.Sort(error)) {
    std::fprintf(stderr, "balance --merge: %s\n", error.c_str());
    return kNoReport;
  }
  // Also guards the calls to front() below, which need at least one row.
  if (table.rows().empty()) {
    std::fprintf(stderr, "balance --merge: the CSVs hold no rows\n");
    return kNoReport;
  }
  SummaryInput input;
  const bool levelsGiven = !arguments.levels.empty();
  if (levelsGiven) {
    ParseLevelRange(arguments.levels, input.firstLevel, input.lastLevel, error);
  } else {
    // Without `--levels` the range is the lowest to the highest level found in the rows.
    input.firstLevel = table.rows().front().level;
    input.lastLevel = table.rows().front().level;
    for (const BalanceRow& row : table.rows()) {
      input.firstLevel = std::min(input.firstLevel, row.level);
      input.lastLevel = std::max(input.lastLevel, row.level);
    }
  }
  // The runs in the rows, in order: (skill, seed) -> the index of its last row.
  std::map<std::pair<long, uint64_t>, size_t> lastRows;
  std::vector<double> seen;
  for (size_t i = 0; i < table.rows().size(); ++i) {
    const BalanceRow& row = table.rows()[i];
    // The skill is keyed as a whole number of thousandths, 0.35 as 350, so that small differences
    // between doubles don't split one run in two. Later rows overwrite the index, which leaves the
    // last one.
    lastRows[{std::lround(row.skill * 1000), row.seed}] = i;
    if (seen.empty() || !SameSkill(seen.back(), row.skill)) seen.push_back(row.skill);
  }
  // The default skill list is not used for a merge: unless skills were typed, the CSVs themselves
  // say which there are.
  if (!arguments.skillsGiven) {
    input.skills = seen;
  } else {
    ParseSkills(arguments.skills, input.skills, error);
  }
  // The reverse is allowed: a skill named in `--skills` may be without rows. Once this loop has
  // passed, each row's skill is in `input.skills`, which the search for its index below depends
  // on.
  for (double skill : seen) {
    if (std::none_of(input.skills.begin(), input.skills.end(),
                     [skill](double s) { return SameSkill(s, skill); })) {
      std::fprintf(stderr, "balance --merge: the CSVs hold skill %s, which --skills does not name\n",
                   SkillText(skill).c_str());
      return kNoReport;
    }
  }
  // A run whose rows stop neither at a win of the last level nor at its last try was cut short
  // (a crashed shard's leftovers): it is named and left out, never counted as a loss.
  BalanceTable kept;
  std::set<std::pair<long, uint64_t>> cutShort;
  // Counted up from zero, one per run found to have ended, whereas Sweep counts down from the
  // planned seeds.
  input.seedCounts.assign(input.skills.size(), 0);
  for (const auto& [run, last] : lastRows) {
    const BalanceRow& row = table.rows()[last];
    if (arguments.seeds > 0 && row.seed > arguments.seeds) {
      std::fprintf(stderr, "balance --merge: the CSVs hold seed %llu, past --seeds %llu\n",
                   static_cast<unsigned long long>(row.seed),
                   static_cast<unsigned long long>(arguments.seeds));
      return kNoReport;
    }
    // With 20 as the last level, a run whose last row is a win of level 20 has ended, and so has
    // one that lost level 7 on its final allowed try. A last row that is a win of level 7 means
    // more should have followed.
    const bool ended = (row.won && row.level == input.lastLevel) ||
                       (!row.won && row.attempt >= BalanceSweep::kTries);
    const size_t s = size_t(std::find_if(input.skills.begin(), input.skills.end(),
                                         [&row](double k) { return SameSkill(k, row.skill); }) -
                            input.skills.begin());
    if (ended) {
      ++input.seedCounts[s];
      continue;
    }
    // Remembered by run, as its rows are dropped further down when `kept` is filled.
    cutShort.insert(run);
    input.failures.push_back("skill " + SkillText(row.skill) + " seed " + std::to_string(row.seed) +
                             ": its rows stop at level " + std::to_string(row.level) +
                             " attempt " + std::to_string(row.attempt) + " " +
                             (row.won ? "won" : "lost") + ", short of the end of its run");
  }
  // With --seeds, a run of the sweep with no rows at all is missing (its shard failed); when the
  // report starts past level 1 it may also have stopped before the first reported level.
  if (arguments.seeds > 0) {
    for (size_t s = 0; s < input.skills.size(); ++s) {
      for (uint64_t seed = 1; seed <= arguments.seeds; ++seed) {
        // With `--seeds 4` and rows for seeds 1, 2 and 4 at a skill, seed 3 is the one that gets
        // past this line.
        if (lastRows.count({std::lround(input.skills[s] * 1000), seed}) > 0) continue;
        if (input.firstLevel > 1) {
          // Still counted as a run of its skill, though it adds no rows, and not listed as a
          // failure.
          ++input.seedCounts[s];
          continue;
        }
        input.failures.push_back("skill " + SkillText(input.skills[s]) + " seed " +
                                 std::to_string(seed) + ": no rows in the CSVs");
      }
    }
  }
  // The report gets a filtered copy: rows of runs cut short and levels outside the range are left
  // out. This comes after the runs were judged, since their ends must be looked for in the full
  // table.
  for (const BalanceRow& row : table.rows()) {
    if (cutShort.count({std::lround(row.skill * 1000), row.seed}) > 0) continue;
    if (row.level < input.firstLevel || row.level > input.lastLevel) continue;
    kept.Add(row);
  }
  const fs::path out = arguments.out;
  std::error_code code;
  fs::create_directories(out, code);
  if (code) {
    std::fprintf(stderr, "balance: cannot make the folder %s: %s\n", out.string().c_str(),
                 code.message().c_str());
    return kNoReport;
  }
  // Only the runs counted above appear in the heading's total, not those listed as failures.
  uint64_t runs = 0;
  for (uint64_t count : input.seedCounts) runs += count;
  input.table = &kept;
  input.heading = "balance: " + LevelsText(input.firstLevel, input.lastLevel) + ", " +
                  SkillList(input.skills) + ", merged from " +
                  std::to_string(arguments.merge.size()) + " CSV" +
                  (arguments.merge.size() == 1 ? "" : "s") + " (" + std::to_string(runs) +
                  " runs, " + std::to_string(kept.rows().size()) + " level attempts)";
  return WriteReport(out, kept, input);
}

}  // namespace

// Binds the options to one static set of arguments. The callback then chooses: with CSVs after
// `--merge` it calls Merge, otherwise Sweep.
void AddBalanceCommand(CLI::App& cli, CommandResult& result) {
  // CLI11 writes the options when it parses, after this returns.
  static BalanceArguments arguments;
  CLI::App* command = cli.add_subcommand(
      "balance", "Play the autopilot through the levels on many seeds and report how they play");
  command->add_option("--levels", arguments.levels, "A-B: the levels reported (runs play from 1)")
      ->check(Checked(LevelsWord));
  CLI::Option* seeds =
      command->add_option("--seeds", arguments.seeds, "N: play seeds 1 to N at every skill")
          ->check(CLI::Range(uint64_t(1), uint64_t(1000000)));
  CLI::Option* skills = command->add_option("--skills", arguments.skills,
                                            "The autopilot's skills, lowest first (default 0.35,0.75)")
                            ->check(Checked(SkillsWord));
  CLI::Option* jobs = command->add_option("--jobs", arguments.jobs,
                                          "Runs at once (default: one per core)")
                          ->check(CLI::Range(1u, 4096u));
  CLI::Option* shard =
      command->add_option("--shard", arguments.shard, "K/N: play only the K-th of N parts of the runs")
          ->check(Checked(ShardWord));
  CLI::Option* noMerge =
      command->add_flag("--no-merge", arguments.noMerge, "The autopilot buys and arms but never merges");
  CLI::Option* timeout =
      command->add_option("--timeout", arguments.timeout,
                          "Seconds after which a run still going is stopped as failed (0: never)")
          ->check(CLI::Range(0.0, 1e9))
          ->check(FiniteNumber("a number of seconds from 0"));
  // The excluded options shape how runs are played, which a merge doesn't do, so CLI11 refuses
  // them beside it. `--levels`, `--seeds` and `--skills` stay allowed, as Merge uses them to say
  // what the CSVs should hold.
  command
      ->add_option("--merge", arguments.merge,
                   "CSV...: report on these shards' CSVs instead of playing")
      ->excludes(shard)
      ->excludes(noMerge)
      ->excludes(jobs)
      ->excludes(timeout)
      ->check(CLI::ExistingFile);
  command->add_option("--out", arguments.out, "The folder the report is written to")
      ->required()
      ->check(NonEmpty("a folder"));
  (void)seeds;
  command->callback([&result, skills] {
    result.ran = true;
    // count() is above zero only when the option was typed; the text alone can't show this, since
    // the default could have been typed too.
    arguments.skillsGiven = skills->count() > 0;
    if (arguments.merge.empty()) {
      // These two are required only for a sweep, so they can't be marked as required where they
      // are declared. Throwing CLI11's own error from the callback reports them in the same way.
      if (arguments.levels.empty()) throw CLI::RequiredError("--levels");
      if (arguments.seeds == 0) throw CLI::RequiredError("--seeds");
      result.exitCode = Sweep(arguments);
    } else {
      result.exitCode = Merge(arguments);
    }
  });
}

}  // namespace stickfall
