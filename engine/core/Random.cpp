#include "engine/core/Random.h"

namespace sf {

void Random::Seed(uint64_t seed) {
  _state = 0;
  _increment = (seed << 1u) | 1u;
  NextUInt();
  _state += seed ^ 0x853c49e6748fea9bULL;
  NextUInt();
}

uint32_t Random::NextUInt() {
  const uint64_t old = _state;
  _state = old * 6364136223846793005ULL + _increment;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift keeps the bias below one part in four billion for any int span.
  const uint64_t scaled = (static_cast<uint64_t>(NextUInt()) * span) >> 32u;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(scaled));
}

float Random::Value() {
  constexpr uint32_t kSteps = (1u << 24u) - 1u;  // 24 bits: every step exact in a float
  return static_cast<float>(NextUInt() >> 8u) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace sf
