#pragma once

#include <cstdint>

namespace stickfall {

// What `stickfall monkey` asks of a run: the command only fills this in, and main runs the game
// headless with the monkey as its input.
struct MonkeyRequest {
  bool requested = false;
  uint64_t seed = 1;     // the run's seed; the monkey's own generator takes a stream of it
  double minutes = 0;    // stop once this much wall time has passed (0: no limit)
  bool checkOnly = false;  // with --replay: press nothing, only check the replayed run
};

}  // namespace stickfall
