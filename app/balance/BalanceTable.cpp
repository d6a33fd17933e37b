/*
 * Parses autoplay CSV files into rows and writes them back in one reproducible order. Read checks
 * the header and hands each line to ParseRow, which splits it, converts the columns and keeps the
 * original text. Sort and its duplicate check share one key in which skills are compared as whole
 * thousandths. Write emits the kept text instead of formatting the numbers again, so changing a
 * parsed number does not change the output.
 */
#include "app/balance/BalanceTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <tuple>

namespace stickfall {
namespace {

// Must equal the number of names in kHeader; ParseRow's fixed column indexes, 0 to 14, rely on it.
constexpr size_t kColumnCount = 15;

// Succeeds only when the whole text is consumed, so "12x", " 12" and "+12" all fail, as does a
// value out of range for Number.
template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

// The views point into the caller's line, which must outlive them. Empty columns are kept: "a,,b"
// gives three, and an empty line gives one. Quotes have no special meaning.
std::vector<std::string_view> SplitColumns(std::string_view line) {
  std::vector<std::string_view> columns;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    columns.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return columns;
    start = comma + 1;
  }
}

// getline removes only the '\n', so a file with CRLF line ends leaves a '\r' that would spoil the
// last column and the header comparison.
std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Rounding to thousandths gives skills an exact equality: 0.85 and 0.8504 both become 850 and fall
// into the same group.
auto SortKey(const BalanceRow& row) {
  return std::make_tuple(std::lround(row.skill * 1000), row.seed, row.level, row.attempt);
}

}  // namespace

bool SameSkill(double a, double b) { return std::lround(a * 1000) == std::lround(b * 1000); }

// to_chars gives the shortest text that reads back as the same double, which is what drops
// trailing zeros: 0.8504 becomes "0.85" and 1.0 becomes "1".
std::string SkillText(double skill) {
  const double rounded = double(std::lround(skill * 1000)) / 1000;
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof(text), rounded);
  return error == std::errc() ? std::string(text, end) : std::string("?");
}

// On failure the row may be partly filled, so use it only after a true result.
bool BalanceTable::ParseRow(std::string_view line, BalanceRow& row, std::string& error) {
  line = WithoutLineEnd(line);
  const std::vector<std::string_view> columns = SplitColumns(line);
  if (columns.size() != kColumnCount) {
    error = "expected " + std::to_string(kColumnCount) + " columns, found " +
            std::to_string(columns.size());
    return false;
  }
  row.line = std::string(line);
  struct Whole {
    const char* name;
    int64_t* value;
  };
  // These three are ints in the row, so they are parsed wide first and narrowed only after a range
  // check or clamp.
  int64_t level = 0, attempt = 0, weaponType = 0;
  const std::pair<size_t, Whole> wholes[] = {
      {0, {"level", &level}},
      {3, {"attempt", &attempt}},
      {6, {"shots", &row.shots}},
      {7, {"kills", &row.kills}},
      {8, {"coins_earned", &row.coinsEarned}},
      {9, {"coins_spent", &row.coinsSpent}},
      {10, {"coins", &row.coins}},
      {11, {"weapon_type", &weaponType}},
      {12, {"merges", &row.merges}},
  };
  for (const auto& [column, whole] : wholes) {
    if (!ParseNumber(columns[column], *whole.value)) {
      error = std::string(whole.name) + " is not a whole number: \"" + std::string(columns[column]) +
              "\"";
      return false;
    }
  }
  // Levels and attempts count from 1; a larger number than an int holds is no level of this game.
  if (level < 1 || level > 1000000 || attempt < 1 || attempt > 1000000) {
    error = "level and attempt count from 1 (level " + std::to_string(level) + ", attempt " +
            std::to_string(attempt) + ")";
    return false;
  }
  row.level = int(level);
  row.attempt = int(attempt);
  // An out-of-range weapon type is clamped, not refused: 5000 is held as 1000, while row.line
  // still says 5000.
  row.weaponType = int(std::clamp<int64_t>(weaponType, -1, 1000));
  // The seed is unsigned, so a minus sign is refused here.
  if (!ParseNumber(columns[1], row.seed)) {
    error = "seed is not a whole number: \"" + std::string(columns[1]) + "\"";
    return false;
  }
  const std::pair<size_t, std::pair<const char*, double*>> reals[] = {
      {2, {"skill", &row.skill}},
      {5, {"seconds", &row.seconds}},
      {13, {"speed", &row.speed}},
      {14, {"rss_mb", &row.rssMb}},
  };
  for (const auto& [column, real] : reals) {
    // from_chars accepts "inf" and "nan" as doubles, hence the separate finite check.
    if (!ParseNumber(columns[column], *real.second) || !std::isfinite(*real.second)) {
      error = std::string(real.first) + " is not a number: \"" + std::string(columns[column]) + "\"";
      return false;
    }
  }
  if (columns[4] != "won" && columns[4] != "lost") {
    error = "result is \"" + std::string(columns[4]) + "\", expected won or lost";
    return false;
  }
  row.won = columns[4] == "won";
  return true;
}

bool BalanceTable::Read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::string line;
  if (!std::getline(in, line) || WithoutLineEnd(line) != kHeader) {
    error = file.string() + ": line 1: expected the header " + std::string(kHeader);
    return false;
  }
  // Rows are collected apart from rows_, so a bad line halfway through the file leaves the table
  // as it was.
  std::vector<BalanceRow> read;
  for (int number = 2; std::getline(in, line); ++number) {
    if (WithoutLineEnd(line).empty()) continue;
    BalanceRow row;
    std::string problem;
    if (!ParseRow(line, row, problem)) {
      error = file.string() + ": line " + std::to_string(number) + ": " + problem;
      return false;
    }
    read.push_back(std::move(row));
  }
  rows_.insert(rows_.end(), std::make_move_iterator(read.begin()),
               std::make_move_iterator(read.end()));
  return true;
}

void BalanceTable::Append(const BalanceTable& other) {
  rows_.insert(rows_.end(), other.rows_.begin(), other.rows_.end());
}

bool BalanceTable::Sort(std::string& error) {
  std::stable_sort(rows_.begin(), rows_.end(), [](const BalanceRow& a, const BalanceRow& b) {
    return SortKey(a) < SortKey(b);
  });
  // Sorting has put equal keys side by side, so comparing neighbours finds every duplicate. On
  // failure the table stays sorted with both rows in it.
  const auto twice = std::adjacent_find(
      rows_.begin(), rows_.end(),
      [](const BalanceRow& a, const BalanceRow& b) { return SortKey(a) == SortKey(b); });
  if (twice == rows_.end()) return true;
  error = "skill " + SkillText(twice->skill) + ", seed " + std::to_string(twice->seed) +
          ", level " + std::to_string(twice->level) + ", attempt " +
          std::to_string(twice->attempt) + " appears twice (a run or a shard given twice?)";
  return false;
}

bool BalanceTable::Write(const std::filesystem::path& file, std::string& error) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << kHeader << '\n';
  for (const BalanceRow& row : rows_) out << row.line << '\n';
  // Buffered text can fail as late as the flush, for instance on a full disk. The stream keeps any
  // earlier failure too, so the one test below covers opening, writing and flushing.
  out.flush();
  if (!out) {
    error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace stickfall
