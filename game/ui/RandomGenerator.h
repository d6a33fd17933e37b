#pragma once

#include <string>
#include <string_view>

namespace stickfall {

// Random texts of letters and digits from the engine's generator (seeded, so replays repeat
// them). Not for secrets.
class RandomGenerator {
 public:
  static constexpr std::string_view glyphs =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static constexpr int keyLength = 16;

  static std::string GenerateRandomKey() { return GenerateRandomKey(keyLength); }
  static std::string GenerateRandomKey(int length);
};

}  // namespace stickfall
