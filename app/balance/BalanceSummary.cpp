/*
 * Condenses the rows of a sweep into figures per level and skill, judges them against the game's
 * targets and lays both out as plain text. The constructor does all the counting and ends with
 * CheckTargets, which reads the finished figures; Text and targetsMet only read what was stored. A
 * median of -1 stands for "no values" throughout and has to be tested before it is used as a
 * number. Levels are held in ascending order, so a level's index is its number less the first
 * level.
 */
#include "app/balance/BalanceSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace stickfall {
namespace {

// Takes its own copy because it sorts. An even count gives the mean of the middle two: 10, 20, 30
// and 40 give 25.
double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The slope of the least-squares line through the points; 0 for fewer than two levels.
double Slope(const std::vector<std::pair<double, double>>& points) {
  if (points.size() < 2) return 0;
  double meanX = 0, meanY = 0;
  for (const auto& [x, y] : points) {
    meanX += x;
    meanY += y;
  }
  meanX /= double(points.size());
  meanY /= double(points.size());
  double across = 0, spread = 0;
  // For (1, 20), (2, 30) and (3, 40) the means are 2 and 30, across is 20 and spread is 2: a slope
  // of 10 per level.
  for (const auto& [x, y] : points) {
    across += (x - meanX) * (y - meanY);
    spread += (x - meanX) * (x - meanX);
  }
  // The spread is 0 when the points share one x; the test avoids dividing by it.
  return spread > 0 ? across / spread : 0;
}

// Whole percents rounded down, so the figure shown agrees with the check against 90 %.
std::string Percent(double rate) {
  // The small addend undoes binary rounding: 0.29 * 100 comes out just under 29 and would
  // otherwise show as 28 %. A rate of 0.899 still shows as 89 %.
  return std::to_string(int(std::floor(rate * 100 + 1e-9))) + " %";
}

// The format must hold exactly one conversion for a double; text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

// Keeps a target to one readable line: of eight items the first six are named, followed by "and 2
// more".
std::string LevelList(const std::vector<std::string>& items) {
  std::string text;
  const size_t shown = std::min<size_t>(items.size(), 6);
  for (size_t i = 0; i < shown; ++i) text += (i == 0 ? "" : ", ") + items[i];
  if (items.size() > shown) text += " and " + std::to_string(items.size() - shown) + " more";
  return text;
}

}  // namespace

BalanceSummary::BalanceSummary(const SummaryInput& input)
    : heading_(input.heading), skills_(input.skills), failures_(input.failures) {
  const size_t skillCount = input.skills.size();
  // Levels are laid out from the plan before any row is read, so one that no run reached keeps its
  // place with zero wins.
  for (int level = input.firstLevel; level <= input.lastLevel; ++level) {
    levels_.push_back({level, std::vector<LevelAtSkill>(skillCount), -1});
  }
  // Indexed by level, then skill. The speeds below are pooled over the skills, as the report has
  // one speed column.
  std::vector<std::vector<std::vector<double>>> wonSeconds(
      levels_.size(), std::vector<std::vector<double>>(skillCount));
  std::vector<std::vector<double>> speeds(levels_.size());
  if (input.table != nullptr) {
    for (const BalanceRow& row : input.table->rows()) {
      if (row.level < input.firstLevel || row.level > input.lastLevel) continue;
      const auto skill = std::find_if(input.skills.begin(), input.skills.end(),
                                      [&row](double s) { return SameSkill(s, row.skill); });
      // A row whose skill was not asked for is left out, like one outside the level range above;
      // the indexes below rely on both tests.
      if (skill == input.skills.end()) continue;
      const size_t l = size_t(row.level - input.firstLevel);
      const size_t s = size_t(skill - input.skills.begin());
      LevelAtSkill& at = levels_[l].skills[s];
      // A level lost at first and won on the second attempt adds to reached but not to firstWins,
      // while its winning time still enters the median below.
      if (row.attempt == 1) {
        ++at.reached;
        if (row.won) ++at.firstWins;
      }
      if (row.won) wonSeconds[l][s].push_back(row.seconds);
      speeds[l].push_back(row.speed);
    }
  }
  for (size_t l = 0; l < levels_.size(); ++l) {
    for (size_t s = 0; s < skillCount; ++s) {
      LevelAtSkill& at = levels_[l].skills[s];
      // The rate is over the seeds planned, not those that got this far: with 10 seeds, 6 reaching
      // the level and 5 winning at once, it is 50 %, not 83 %. A skill with no seed count gets 0.
      const uint64_t seeds = s < input.seedCounts.size() ? input.seedCounts[s] : 0;
      at.winRate = seeds > 0 ? double(at.firstWins) / double(seeds) : 0;
      at.medianSeconds = Median(wonSeconds[l][s]);
    }
    levels_[l].medianSpeed = Median(speeds[l]);
  }
  CheckTargets(input);
}

void BalanceSummary::CheckTargets(const SummaryInput& input) {
  using Outcome = TargetCheck::Outcome;
  // The checks below take the first level and the last skill, so both lists must hold something.
  // Without them no target is added, and targetsMet then returns true.
  if (skills_.empty() || levels_.empty()) return;
  // The skills are ascending, so the last is the highest.
  const size_t normal = skills_.size() - 1;
  const std::string normalName = "skill " + SkillText(skills_[normal]);

  {
    std::vector<std::string> short_;
    const LevelSummary* lowest = &levels_.front();
    for (const LevelSummary& level : levels_) {
      const double rate = level.skills[normal].winRate;
      // The strict comparison keeps the earliest level when several share the lowest rate.
      if (rate < lowest->skills[normal].winRate) lowest = &level;
      if (rate < kNormalWinRate) {
        short_.push_back("level " + std::to_string(level.level) + " " + Percent(rate));
      }
    }
    TargetCheck check;
    check.outcome = short_.empty() ? Outcome::Pass : Outcome::Fail;
    check.text = "at " + normalName + " every level is won on at least " +
                 Percent(kNormalWinRate) + " of seeds (" +
                 (short_.empty() ? "lowest: level " + std::to_string(lowest->level) + ", " +
                                       Percent(lowest->skills[normal].winRate)
                                 : "below: " + LevelList(short_)) +
                 ")";
    targets_.push_back(check);
  }

  // Declared outside the block because the next check fits its slope to the same medians. Levels
  // never won are missing from it, so their -1 cannot bend the line.
  std::vector<std::pair<double, double>> durations;
  {
    std::vector<std::string> outside;
    for (const LevelSummary& level : levels_) {
      const double seconds = level.skills[normal].medianSeconds;
      if (seconds < 0) {
        outside.push_back("level " + std::to_string(level.level) + " never won");
        continue;
      }
      durations.emplace_back(level.level, seconds);
      if (seconds < kShortestLevelSeconds || seconds > kLongestLevelSeconds) {
        outside.push_back("level " + std::to_string(level.level) + " " + Format("%.1f s", seconds));
      }
    }
    TargetCheck check;
    check.outcome = outside.empty() ? Outcome::Pass : Outcome::Fail;
    check.text = "at " + normalName + " a level takes " + Format("%.0f", kShortestLevelSeconds) +
                 " to " + Format("%.0f", kLongestLevelSeconds) + " s (median of its wins" +
                 (outside.empty() ? ")" : "; outside: " + LevelList(outside) + ")");
    targets_.push_back(check);
  }

  {
    TargetCheck check;
    // The outcome stays at its default, Skip, which the report marks SKIP and targetsMet does not
    // count as a failure.
    if (durations.size() < 2) {
      check.text = "levels take longer through the game: needs two levels won at " + normalName;
    } else {
      const double slope = Slope(durations);
      // A flat line, slope 0, fails as well: the levels have to get longer overall, though not
      // each one longer than the last.
      check.outcome = slope > 0 ? Outcome::Pass : Outcome::Fail;
      check.text = "at " + normalName + " levels take longer through the game (" +
                   Format("%+.2f s a level", slope) + ", level " +
                   std::to_string(int(durations.front().first)) + " " +
                   Format("%.1f s", durations.front().second) + " to level " +
                   std::to_string(int(durations.back().first)) + " " +
                   Format("%.1f s", durations.back().second) + ")";
    }
    targets_.push_back(check);
  }

  {
    TargetCheck check;
    // With a single skill the lowest and the highest are the same, so there is no low skill to
    // judge.
    if (skills_.size() < 2 || levels_.size() < 2) {
      check.text = "the low skill's win rate falls as the levels rise: needs two skills and two levels";
    } else {
      std::vector<std::pair<double, double>> rates;
      for (const LevelSummary& level : levels_) rates.emplace_back(level.level, level.skills[0].winRate);
      const double slope = Slope(rates);
      check.outcome = slope < 0 ? Outcome::Pass : Outcome::Fail;
      // Rates are fractions, so the slope is multiplied by 100 to read as percentage points: -0.02
      // prints as -2.00 points a level.
      check.text = "at skill " + SkillText(skills_[0]) + " the win rate falls as the levels rise (" +
                   Format("%+.2f", slope * 100) + " points a level, level " +
                   std::to_string(levels_.front().level) + " " +
                   Percent(levels_.front().skills[0].winRate) + " to level " +
                   std::to_string(levels_.back().level) + " " +
                   Percent(levels_.back().skills[0].winRate) + ")";
    }
    targets_.push_back(check);
  }

  {
    std::vector<std::string> unarmed;
    // Goes back to the table's rows, since the level figures keep no shot counts. It looks at
    // every won row, including later attempts and levels or skills outside the summary.
    if (input.table != nullptr) {
      for (const BalanceRow& row : input.table->rows()) {
        if (!row.won || row.shots > 0) continue;
        unarmed.push_back("level " + std::to_string(row.level) + " at skill " +
                          SkillText(row.skill) + " seed " + std::to_string(row.seed));
      }
    }
    TargetCheck check;
    check.outcome = unarmed.empty() ? Outcome::Pass : Outcome::Fail;
    check.text = "no level is won without firing" +
                 (unarmed.empty() ? std::string()
                                  : " (" + std::to_string(unarmed.size()) + " won with 0 shots: " +
                                        LevelList(unarmed) + ")");
    targets_.push_back(check);
  }
}

// Only a Fail counts against the result. Runs left out do not show here; complete() tells of
// those.
bool BalanceSummary::targetsMet() const {
  return std::none_of(targets_.begin(), targets_.end(), [](const TargetCheck& check) {
    return check.outcome == TargetCheck::Outcome::Fail;
  });
}

std::string BalanceSummary::Text() const {
  std::string text = heading_ + "\n\n";
  // One column pair per skill: the first-attempt win rate and the median seconds of the wins.
  std::string top = "       ";
  std::string names = "level  ";
  for (double skill : skills_) {
    char cell[64];
    // The widths must agree: 17 characters here, in the names added below and in each pair of
    // figures further down, after 7 for the level. Changing one shifts the columns.
    std::snprintf(cell, sizeof(cell), "%-17s", ("skill " + SkillText(skill)).c_str());
    top += cell;
    names += "  win  seconds   ";
  }
  while (top.back() == ' ') top.pop_back();
  text += top + "\n" + names + "speed\n";
  for (const LevelSummary& level : levels_) {
    char cell[64];
    std::snprintf(cell, sizeof(cell), "%5d  ", level.level);
    text += cell;
    for (const LevelAtSkill& at : level.skills) {
      const std::string seconds = at.medianSeconds < 0 ? "-" : Format("%.1f", at.medianSeconds);
      std::snprintf(cell, sizeof(cell), "%5s  %7s   ", Percent(at.winRate).c_str(), seconds.c_str());
      text += cell;
    }
    text += (level.medianSpeed < 0 ? std::string("-") : Format("x%.0f", level.medianSpeed)) + "\n";
  }
  text += "\nwin: first attempts won over the seeds; seconds: median of the wins; speed: median game "
          "seconds per wall second\n\ntargets\n";
  for (const TargetCheck& check : targets_) {
    const char* mark = check.outcome == TargetCheck::Outcome::Pass   ? "PASS"
                       : check.outcome == TargetCheck::Outcome::Fail ? "FAIL"
                                                                      : "SKIP";
    text += std::string("  ") + mark + "  " + check.text + "\n";
  }
  if (!failures_.empty()) {
    text += "\nINCOMPLETE: " + std::to_string(failures_.size()) +
            (failures_.size() == 1 ? " run" : " runs") + " left out of the figures above\n";
    for (const std::string& failure : failures_) text += "  " + failure + "\n";
  }
  return text;
}

}  // namespace stickfall
