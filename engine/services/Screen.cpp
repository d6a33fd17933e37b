/*
 * Holds the screen's size, safe area and device name, which change together. Profiles and window
 * sizes both pass through the three-argument SetSize, which validates the size and cuts the safe
 * area before storing anything. Of gives callers a usable screen even when the engine has none.
 */
#include "engine/services/Screen.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sf {

Screen::Screen() { ApplyProfile(DeviceProfile::Default()); }

bool Screen::SetSize(int width, int height) {
  return SetSize(width, height,
                 Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
}

bool Screen::SetSize(int width, int height, const Rect& safeArea) {
  // Checked before any field is written, so a refusal leaves the old state whole and aspect()
  // never divides by zero.
  if (width < 1 || height < 1) {
    Log::Error("Screen: refused size " + std::to_string(width) + " x " + std::to_string(height) +
               " (must be at least 1 x 1); keeping " + std::to_string(_width) + " x " +
               std::to_string(_height));
    return false;
  }
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  Rect cut;
  cut.x = std::clamp(safeArea.x, 0.0f, w);
  cut.y = std::clamp(safeArea.y, 0.0f, h);
  // Clamping the far edge, not the width, accounts for a moved origin: x -10 and width 100 become
  // x 0 and width 90. Using cut.x as the lower bound keeps the width from going negative.
  cut.width = std::clamp(safeArea.xMax(), cut.x, w) - cut.x;
  cut.height = std::clamp(safeArea.yMax(), cut.y, h) - cut.y;
  if (!(cut == safeArea)) {
    Log::Warning("Screen: safe area reaches outside the " + std::to_string(width) + " x " +
                 std::to_string(height) + " screen; cut to it");
  }
  _width = width;
  _height = height;
  _safeArea = cut;
  _deviceName = "window";
  return true;
}

void Screen::ApplyProfile(const DeviceProfile& profile) {
  SetSize(profile.width, profile.height, profile.safeArea);
  // Must follow SetSize, which sets the name to "window".
  _deviceName = std::string(profile.name);
}

bool Screen::ApplyProfile(std::string_view name) {
  if (const DeviceProfile* profile = DeviceProfile::Find(name)) {
    ApplyProfile(*profile);
    return true;
  }
  std::string known;
  for (const DeviceProfile& profile : DeviceProfile::All()) {
    if (!known.empty()) known += ", ";
    known += profile.name;
  }
  Log::Error("Screen: unknown device \"" + std::string(name) + "\"; known devices: " + known);
  return false;
}

const Screen& Screen::Of(const Engine& engine) {
  if (const Screen* screen = engine.FindSystem<Screen>()) return *screen;
  static const Screen fallback;
  return fallback;
}

}  // namespace sf
