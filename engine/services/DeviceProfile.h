#pragma once

#include <span>
#include <string_view>

#include "engine/services/ScreenRect.h"

namespace sf {

// A device the game can pretend to run on: its portrait screen in pixels and the part of it that
// no notch, rounded corner or home bar covers. `--device NAME` picks one, so the screen-fit rules
// can be seen and tested on any screen from a desktop or headless.
struct DeviceProfile {
  std::string_view name;
  int width = 0;
  int height = 0;
  Rect safeArea;
  std::string_view description;

  float aspect() const { return static_cast<float>(width) / static_cast<float>(height); }

  // Every profile, in a fixed order; the first is the default.
  static std::span<const DeviceProfile> All();
  static const DeviceProfile& Default();
  // nullptr for a name no profile has.
  static const DeviceProfile* Find(std::string_view name);
};

}  // namespace sf
