#pragma once

namespace sf {

// The kinds of haptic pulse a device plays; None plays nothing. Values are fixed: content
// and saved settings store them as numbers.
enum class HapticType {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  None = 7,
};
inline constexpr int kHapticTypeCount = 8;

inline const char* HapticTypeName(HapticType type) {
  constexpr const char* names[kHapticTypeCount] = {
      "Selection",   "Success",      "Warning",     "Failure",
      "LightImpact", "MediumImpact", "HeavyImpact", "None"};
  const int index = static_cast<int>(type);
  return index >= 0 && index < kHapticTypeCount ? names[index] : "?";
}

}  // namespace sf
