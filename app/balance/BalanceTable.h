#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace stickfall {

// One level attempt of an autopilot run, as `stickfall autoplay --csv` writes it. The line is kept
// as the run wrote it, so a merged table holds the very rows of its runs; the numbers are read
// out of it for sorting and the summary.
struct BalanceRow {
  std::string line;
  int level = 0;
  uint64_t seed = 0;
  double skill = 0;
  int attempt = 0;
  bool won = false;
  double seconds = 0;
  int64_t shots = 0;
  int64_t kills = 0;
  int64_t coinsEarned = 0;
  int64_t coinsSpent = 0;
  int64_t coins = 0;
  int weaponType = 0;
  int64_t merges = 0;
  double speed = 0;
  double rssMb = 0;
};

// The rows of one or more autopilot runs, in the report's fixed order: by skill, seed, level and
// attempt, so the table is the same whatever order its runs finished or its shards were merged in.
class BalanceTable {
 public:
  static constexpr std::string_view kHeader =
      "level,seed,skill,attempt,result,seconds,shots,kills,coins_earned,coins_spent,coins,"
      "weapon_type,merges,speed,rss_mb";

  // Reads one line of the autoplay CSV; false with what is wrong.
  static bool ParseRow(std::string_view line, BalanceRow& row, std::string& error);
  // Appends the rows of a CSV file; false with the file, the line and what is wrong (nothing is
  // appended then). A file of the header alone holds no rows and is fine.
  bool Read(const std::filesystem::path& file, std::string& error);

  void Add(BalanceRow row) { rows_.push_back(std::move(row)); }
  void Append(const BalanceTable& other);
  // Puts the rows in the fixed order. Two rows of the same skill, seed, level and attempt (a run
  // or a shard given twice) would count twice: false naming the first such row.
  bool Sort(std::string& error);
  // The header, then every row; false with the reason when the file cannot be written.
  bool Write(const std::filesystem::path& file, std::string& error) const;

  const std::vector<BalanceRow>& rows() const { return rows_; }

 private:
  std::vector<BalanceRow> rows_;
};

// Skills are written with at most three decimals: two skills closer than that are one skill.
bool SameSkill(double a, double b);
// A skill as the runs and the report write it: at most three decimals, no trailing zeros.
std::string SkillText(double skill);

}  // namespace stickfall
