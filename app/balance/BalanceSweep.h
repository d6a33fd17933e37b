#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/balance/BalancePlan.h"
#include "app/balance/BalanceTable.h"

namespace stickfall {

// How one run ended, judged from its exit status and the rows it wrote.
struct RunResult {
  BalanceRun run;
  bool ok = false;
  std::string problem;  // when not ok: what went wrong, one line
  BalanceTable rows;    // when ok: its rows of the reported levels
  double wallSeconds = 0;
  std::filesystem::path folder;  // its data folder, CSV and output
};

struct SweepOptions {
  BalancePlan plan;
  std::vector<BalanceRun> runs;
  unsigned jobs = 1;
  bool noMerge = false;
  double timeoutSeconds = 0;  // a run still going after this long is killed; 0: no limit
  std::filesystem::path workFolder;  // each run gets a folder of its own in it
  // Called as each run ends, in the order they end.
  std::function<void(const RunResult&, size_t done, size_t total)> onRunEnded;
};

// Plays a sweep's runs as child processes of this executable, `jobs` at once: each is
// `stickfall autoplay` on a data folder of its own, so every run starts from a new save record and
// plays the game's own progression from level 1, coins and weapon carried from level to level.
class BalanceSweep {
 public:
  // The results in the order of `options.runs`, whatever order the runs ended in. An interrupt,
  // hang-up or termination of this process stops every run it started (they would otherwise play
  // on for minutes, orphaned, on every core) and sets `stoppedBy` to the signal.
  static std::vector<RunResult> Run(const SweepOptions& options, int& stoppedBy);

  // A run's verdict: `status` is waitpid's. A run ends well when it exited 0 having won the last
  // level, or exited 1 having lost a level `kTries` times; anything else (a crash, another exit
  // code, rows of another run, rows that stop short) is a failure named in `problem`.
  static RunResult Judge(const BalancePlan& plan, const BalanceRun& run, int status,
                         const std::filesystem::path& csv);

  // The autopilot's tries at a level before a run stops.
  static constexpr int kTries = 3;

  // What the child process is given, after the executable's own path.
  static std::vector<std::string> ChildArguments(const BalancePlan& plan, const BalanceRun& run,
                                                 bool noMerge, const std::filesystem::path& folder);
};

}  // namespace stickfall
