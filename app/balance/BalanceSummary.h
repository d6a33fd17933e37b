#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/balance/BalanceTable.h"

namespace stickfall {

// What the summary is drawn from: the rows of the runs that finished, and what the sweep meant to
// play, so a level no seed reached still shows (as never won) and a run that failed is named
// instead of quietly counting as a loss.
struct SummaryInput {
  int firstLevel = 1;
  int lastLevel = 1;
  std::vector<double> skills;       // ascending; the highest is the normal skill, the lowest the low
  std::vector<uint64_t> seedCounts;  // per skill: the runs the win rates are taken over
  const BalanceTable* table = nullptr;
  std::vector<std::string> failures;  // one line per run that failed or is missing
  std::string heading;                // what was played, one line
};

// The numbers of one level at one skill.
struct LevelAtSkill {
  uint64_t firstWins = 0;      // seeds whose first attempt at the level won
  uint64_t reached = 0;        // seeds that played the level at all
  double winRate = 0;          // firstWins over the skill's seed count
  double medianSeconds = -1;   // of the attempts that won it; -1 when none did
};

struct LevelSummary {
  int level = 0;
  std::vector<LevelAtSkill> skills;  // in the input's skill order
  double medianSpeed = -1;           // game seconds per wall second, over every attempt
};

struct TargetCheck {
  enum class Outcome { Pass, Fail, Skip };
  Outcome outcome = Outcome::Skip;
  std::string text;
};

// The one-screen report: per level the win rate and median duration at each skill and the median
// speed, then each target with its pass or fail.
class BalanceSummary {
 public:
  // The game's targets for its levels.
  static constexpr double kNormalWinRate = 0.9;
  static constexpr double kShortestLevelSeconds = 20;
  static constexpr double kLongestLevelSeconds = 90;

  explicit BalanceSummary(const SummaryInput& input);

  const std::vector<LevelSummary>& levels() const { return levels_; }
  const std::vector<TargetCheck>& targets() const { return targets_; }
  bool complete() const { return failures_.empty(); }
  bool targetsMet() const;
  std::string Text() const;

 private:
  void CheckTargets(const SummaryInput& input);

  std::string heading_;
  std::vector<double> skills_;
  std::vector<LevelSummary> levels_;
  std::vector<TargetCheck> targets_;
  std::vector<std::string> failures_;
};

}  // namespace stickfall
