#pragma once

#include <cstdint>

namespace sf {

// The game's one random generator (PCG32): the same seed gives the same numbers on every
// machine, which replays and the determinism test rely on.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextUInt();
  // An integer from min (included) to max (excluded); min when the range is empty.
  int Range(int min, int max);
  // A float from min to max, both included.
  float Range(float min, float max);
  // A float from 0 to 1, both included.
  float Value();

  // The generator's whole state (with its stream), for the world hash: two runs that drew
  // differently from here on show it even before anything moved.
  uint64_t state() const { return _state; }
  uint64_t stream() const { return _increment; }

 private:
  uint64_t _state = 0;
  uint64_t _increment = 0;
};

}  // namespace sf
