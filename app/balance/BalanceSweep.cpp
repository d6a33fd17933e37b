/*
 * Plays the runs of a sweep as child processes of this same executable, several at a time, and
 * turns each child's exit status and CSV into a result. Run starts children through Start, polls
 * them, and passes those that ended by themselves to Judge. Results are stored by the run's place
 * in the options, whatever order the runs start or end in. The stop flag and the signal handlers
 * belong to the whole process, so two sweeps must not overlap.
 */
#include "app/balance/BalanceSweep.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>

extern char** environ;

namespace stickfall {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Expects the status of a child that has ended. The signal test comes first because WEXITSTATUS
// has a meaning only after a normal exit.
std::string StatusText(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
  return "exit status " + std::to_string(WEXITSTATUS(status));
}

std::string RunName(const BalanceRun& run) {
  return "skill " + SkillText(run.skill) + " seed " + std::to_string(run.seed);
}

volatile sig_atomic_t stopSignal = 0;

// Only records the signal, since little else is allowed inside a handler; Run's loop sees the flag
// and does the killing and waiting.
void OnStopSignal(int signal) { stopSignal = signal; }

// Catches the signals that end a command-line run while the sweep's children play, and puts the
// old handlers back when it goes.
class StopSignals {
 public:
  StopSignals() {
    // Cleared before the handlers go in; clearing it afterwards could wipe out a signal that had
    // just been caught.
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &old_[i]);
  }
  ~StopSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &old_[i], nullptr);
  }

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction old_[std::size(kSignals)] {};
};

struct Running {
  // The place in the options' runs and in the results, not in the launch order.
  size_t index = 0;
  pid_t pid = 0;
  Clock::time_point start;
  bool killed = false;
};

// Starts the run's process with its output in the run's folder; the process id, or 0 with the
// reason in `problem`. The executable starts itself by /proc/self/exe and an argument vector:
// no shell sees a path or an argument.
pid_t Start(const SweepOptions& options, const BalanceRun& run, const fs::path& folder,
            std::string& problem) {
  std::error_code error;
  // Also makes the run's folder itself, which must exist before the child's output file can be
  // opened in it.
  fs::create_directories(folder / "data", error);
  if (error) {
    problem = "cannot make its folder " + folder.string() + ": " + error.message();
    return 0;
  }
  std::vector<std::string> words{"stickfall"};
  for (std::string& word : BalanceSweep::ChildArguments(options.plan, run, options.noMerge, folder)) {
    words.push_back(std::move(word));
  }
  // These pointers lead into the strings of `words`, which must stay alive and unchanged until
  // posix_spawn has returned.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string output = (folder / "output.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Has to follow the opening of descriptor 1: file actions run in the order added, and earlier it
  // would send errors to the sweep's own output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself instead of setting errno.
  if (failed != 0) {
    problem = std::string("cannot start: ") + std::strerror(failed);
    return 0;
  }
  return pid;
}

}  // namespace

// Only the plan's last level is passed on. For levels 10-30 the child is told 30, and Judge drops
// any rows below 10.
std::vector<std::string> BalanceSweep::ChildArguments(const BalancePlan& plan, const BalanceRun& run,
                                                      bool noMerge, const fs::path& folder) {
  std::vector<std::string> words{"autoplay",
                                 "--levels",
                                 std::to_string(plan.lastLevel),
                                 "--seed",
                                 std::to_string(run.seed),
                                 "--skill",
                                 SkillText(run.skill),
                                 "--max-tries",
                                 std::to_string(kTries),
                                 "--csv",
                                 (folder / "levels.csv").string(),
                                 "--data-dir",
                                 (folder / "data").string()};
  if (noMerge) words.push_back("--no-merge");
  return words;
}

RunResult BalanceSweep::Judge(const BalancePlan& plan, const BalanceRun& run, int status,
                              const fs::path& csv) {
  RunResult result;
  result.run = run;
  const bool exited = WIFEXITED(status);
  const int code = exited ? WEXITSTATUS(status) : -1;
  // Exit codes 0 and 1 are both proper ends, a run won through and one stopped by losses; anything
  // else fails before the CSV is read.
  if (!exited || (code != 0 && code != 1)) {
    result.problem = StatusText(status);
    return result;
  }
  BalanceTable all;
  std::string error;
  if (!all.Read(csv, error)) {
    result.problem = StatusText(status) + ", and its CSV " + error;
    return result;
  }
  for (const BalanceRow& row : all.rows()) {
    if (row.seed != run.seed || !SameSkill(row.skill, run.skill)) {
      result.problem = "its CSV holds a row of skill " + SkillText(row.skill) + " seed " +
                       std::to_string(row.seed);
      return result;
    }
  }
  if (all.rows().empty()) {
    result.problem = StatusText(status) + " without playing a level";
    return result;
  }
  // The last row tells how the run ended, so this relies on the rows being in the order they were
  // played.
  const BalanceRow& last = all.rows().back();
  const bool wonThrough = last.won && last.level == plan.lastLevel;
  const bool stopped = !last.won && last.attempt >= kTries;
  // The exit code and the last row must tell the same story. With a last level of 30, code 0 after
  // winning level 12 is a problem, and so is code 1 before the tries are used up.
  if ((code == 0 && !wonThrough) || (code == 1 && !stopped)) {
    result.problem = StatusText(status) + " after level " + std::to_string(last.level) +
                     " attempt " + std::to_string(last.attempt) + " " +
                     (last.won ? "won" : "lost") + ": the run stopped short";
    return result;
  }
  // Filtered only after the checks, which need the whole run. A run that stopped below the first
  // level is still ok, with no rows to add.
  for (const BalanceRow& row : all.rows()) {
    if (row.level >= plan.firstLevel && row.level <= plan.lastLevel) result.rows.Add(row);
  }
  result.ok = true;
  return result;
}

std::vector<RunResult> BalanceSweep::Run(const SweepOptions& options, int& stoppedBy) {
  // Held in a named object so that the handlers stay in place until every return below.
  const StopSignals signals;
  stoppedBy = 0;
  std::vector<RunResult> results(options.runs.size());
  std::vector<Running> running;
  size_t next = 0;
  size_t done = 0;
  const unsigned jobs = std::max(1u, options.jobs);
  auto folderOf = [&options](const BalanceRun& run) {
    return options.workFolder / ("skill-" + SkillText(run.skill) + "-seed-" + std::to_string(run.seed));
  };
  // The one way a run is completed in normal play: it stores the result, counts it, then tells the
  // caller. The loop ends by this count, so it must be called once per run.
  auto finish = [&](RunResult result, size_t index) {
    result.folder = folderOf(options.runs[index]);
    if (!result.ok) result.problem = RunName(result.run) + ": " + result.problem;
    results[index] = std::move(result);
    ++done;
    if (options.onRunEnded) options.onRunEnded(results[index], done, results.size());
  };
  // The highest skills start first: their runs play every level while low skills stop early, so
  // the short runs fill the cores at the end instead of the long ones starting last.
  std::vector<size_t> launchOrder(options.runs.size());
  for (size_t i = 0; i < launchOrder.size(); ++i) launchOrder[i] = i;
  // Stable, so runs of equal skill start in the order given.
  std::stable_sort(launchOrder.begin(), launchOrder.end(), [&options](size_t a, size_t b) {
    return options.runs[a].skill > options.runs[b].skill;
  });
  while (done < results.size()) {
    if (stopSignal != 0) {
      // All are killed before any is waited for, so they end side by side. Waiting afterwards
      // leaves no zombies, and the inner loop tries again when another signal interrupts it.
      for (const Running& child : running) ::kill(child.pid, SIGKILL);
      for (const Running& child : running) {
        int status = 0;
        while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
      }
      stoppedBy = int(stopSignal);
      for (RunResult& result : results) {
        // A run that finished has either ok or a problem set, so only those still playing or never
        // started are marked. onRunEnded is not called for them.
        if (result.problem.empty() && !result.ok) result.problem = "stopped";
      }
      return results;
    }
    while (running.size() < jobs && next < options.runs.size()) {
      const size_t index = launchOrder[next++];
      std::string problem;
      const pid_t pid = Start(options, options.runs[index], folderOf(options.runs[index]), problem);
      // A run that could not start counts as done and takes no slot, so the loop goes straight on
      // to the next.
      if (pid == 0) {
        RunResult failed;
        failed.run = options.runs[index];
        failed.problem = problem;
        finish(std::move(failed), index);
        continue;
      }
      running.push_back({index, pid, Clock::now(), false});
    }
    bool ended = false;
    // The index moves on only past a child still running; after an erase the next child has slid
    // into the same place.
    for (size_t i = 0; i < running.size();) {
      Running& child = running[i];
      const double seconds = std::chrono::duration<double>(Clock::now() - child.start).count();
      int status = 0;
      const pid_t waited = ::waitpid(child.pid, &status, WNOHANG);
      if (waited == 0) {
        // The kill only asks for the end; a later pass collects the child. The flag keeps the
        // signal from being sent twice, and a limit of 0 means none.
        if (options.timeoutSeconds > 0 && seconds > options.timeoutSeconds && !child.killed) {
          ::kill(child.pid, SIGKILL);
          child.killed = true;
        }
        ++i;
        continue;
      }
      const BalanceRun& run = options.runs[child.index];
      RunResult result;
      if (waited < 0) {
        result.run = run;
        result.problem = std::string("lost track of its process: ") + std::strerror(errno);
      } else if (child.killed) {
        result.run = run;
        char limit[32];
        std::snprintf(limit, sizeof(limit), "%g", options.timeoutSeconds);
        result.problem = std::string("still running after ") + limit + " s (--timeout): stopped";
      } else {
        result = Judge(options.plan, run, status, folderOf(run) / "levels.csv");
      }
      result.wallSeconds = seconds;
      // Must come before the erase, which ends the use of `child` as a reference to this entry.
      finish(std::move(result), child.index);
      running.erase(running.begin() + std::ptrdiff_t(i));
      ended = true;
    }
    // Sleeps only when nothing ended, so a freed slot is filled at once. The pause also bounds how
    // finely wallSeconds is measured.
    if (!ended && !running.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return results;
}

}  // namespace stickfall
