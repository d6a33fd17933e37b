#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stickfall {

// One autopilot run of a sweep: the game played from a new save record at one skill and seed.
struct BalanceRun {
  double skill = 0;
  uint64_t seed = 0;
};

// What a sweep plays: the levels reported, seeds 1 to `seeds` at every skill. Its runs are
// numbered skill by skill, seed by seed; shard K of N takes every N-th run from the K-th, so each
// run is in exactly one shard and the shards of a sweep take about equally long (low skills stop
// early: a shard of whole skills would finish long before the others).
struct BalancePlan {
  int firstLevel = 1;
  int lastLevel = 1;
  uint64_t seeds = 1;
  std::vector<double> skills;  // ascending, no two the same

  uint64_t RunCount() const { return seeds * skills.size(); }
  BalanceRun Run(uint64_t index) const { return {skills[index / seeds], index % seeds + 1}; }
  // The runs of shard `shard` (1-based) of `shardCount`, in run order.
  std::vector<BalanceRun> Runs(uint64_t shard = 1, uint64_t shardCount = 1) const;
};

// The command line's words for a plan, each false with what is expected.
bool ParseLevelRange(const std::string& text, int& first, int& last, std::string& error);
bool ParseShard(const std::string& text, uint64_t& shard, uint64_t& shardCount, std::string& error);
// A comma-separated list of skills from 0 to 1, returned ascending.
bool ParseSkills(const std::string& text, std::vector<double>& skills, std::string& error);

}  // namespace stickfall
