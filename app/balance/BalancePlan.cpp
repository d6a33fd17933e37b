/*
 * Reads the command line's words for a sweep and lists the runs of one shard. Each plan parser
 * fills `error` before it looks at the text, so the string is set on success too and means
 * something only after false. Numbers already read stay written when a later part fails.
 */
#include "app/balance/BalancePlan.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/balance/BalanceTable.h"

namespace stickfall {
namespace {

template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
  // from_chars takes a minus sign and stops at the first character that does not fit, so signs are
  // refused here and the end is compared below: "3x" fails instead of giving 3.
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

}  // namespace

// Shard 3 of 8 takes indexes 2, 10, 18 and so on. Both numbers must be at least 1, as ParseShard
// checks: a shardCount of 0 would never move the index on.
std::vector<BalanceRun> BalancePlan::Runs(uint64_t shard, uint64_t shardCount) const {
  std::vector<BalanceRun> runs;
  for (uint64_t index = shard - 1; index < RunCount(); index += shardCount) runs.push_back(Run(index));
  return runs;
}

bool ParseLevelRange(const std::string& text, int& first, int& last, std::string& error) {
  error = "expected two level numbers from 1, the first no larger: A-B, e.g. 1-30, not \"" + text +
          "\"";
  const size_t dash = text.find('-');
  if (dash == std::string::npos) {
    if (!ParseNumber(text, last)) return false;
    first = last;  // one level
  } else if (!ParseNumber(std::string_view(text).substr(0, dash), first) ||
             !ParseNumber(std::string_view(text).substr(dash + 1), last)) {
    return false;
  }
  return first >= 1 && first <= last && last <= 100000;
}

bool ParseShard(const std::string& text, uint64_t& shard, uint64_t& shardCount, std::string& error) {
  error = "expected K/N with 1 <= K <= N, e.g. 3/8, not \"" + text + "\"";
  const size_t slash = text.find('/');
  return slash != std::string::npos &&
         ParseNumber(std::string_view(text).substr(0, slash), shard) &&
         ParseNumber(std::string_view(text).substr(slash + 1), shardCount) && shard >= 1 &&
         shard <= shardCount;
}

bool ParseSkills(const std::string& text, std::vector<double>& skills, std::string& error) {
  error = "expected skills from 0 to 1, separated by commas, e.g. 0.35,0.75, not \"" + text + "\"";
  skills.clear();
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view word = std::string_view(text).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start);
    double skill = 0;
    // The negated range also refuses NaN, which from_chars can read. A trailing comma leaves an
    // empty word, which ParseNumber refuses.
    if (!ParseNumber(word, skill) || !(skill >= 0 && skill <= 1)) return false;
    // Rounded before the sort, so 0.3501 and 0.3504 both become 0.35 and meet as neighbours in the
    // duplicate check.
    skills.push_back(double(std::lround(skill * 1000)) / 1000);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::sort(skills.begin(), skills.end());
  if (std::adjacent_find(skills.begin(), skills.end(), SameSkill) != skills.end()) {
    error = "the skill " + SkillText(*std::adjacent_find(skills.begin(), skills.end(), SameSkill)) +
            " is given twice in \"" + text + "\"";
    return false;
  }
  return true;
}

}  // namespace stickfall
