#pragma once

#include <cstdint>
#include <string>

namespace stickfall {

// What `stickfall autoplay` asks of a run: the command only fills this in, and main runs the game
// through its normal path with the autopilot as one more input source.
struct AutoplayRequest {
  bool requested = false;
  int levels = 1;         // stop once this many levels were won
  uint64_t seed = 1;      // the game's seed, and the autopilot's own generator's
  float skill = 0.75f;    // 0 to 1: aim error and reaction time (normal 0.75, low 0.35)
  bool window = false;    // draw in the window at real speed instead of headless
  bool noMerge = false;   // buy and arm, never merge
  bool memory = false;    // a line with the live objects and resident memory at every game scene
  std::string csvPath;    // one row per level attempt, when set
  int maxTries = 3;       // a level lost this many times in a row ends the run
  std::string dataDir;    // the data folder, when given after the sub-command
};

}  // namespace stickfall
