#include "engine/services/DeviceProfile.h"

#include <array>

namespace sf {

namespace {

// Safe areas are measured from the bottom-left corner like every screen point: a bottom inset
// moves y up, a top inset only shortens the height.
constexpr std::array<DeviceProfile, 5> kProfiles{{
    {"phone-1080x1920", 1080, 1920, {0, 0, 1080, 1920}, "9:16 phone, no insets"},
    {"phone-1080x2340", 1080, 2340, {0, 66, 1080, 2142}, "19.5:9 phone, top notch, home bar"},
    {"phone-1170x2532", 1170, 2532, {0, 102, 1170, 2289}, "19.5:9 phone, deep notch, home bar"},
    {"phone-720x1280", 720, 1280, {0, 0, 720, 1280}, "small 9:16 phone, no insets"},
    {"tablet-1536x2048", 1536, 2048, {0, 0, 1536, 2048}, "3:4 tablet, no insets"},
}};

}  // namespace

std::span<const DeviceProfile> DeviceProfile::All() { return kProfiles; }

const DeviceProfile& DeviceProfile::Default() { return kProfiles[0]; }

const DeviceProfile* DeviceProfile::Find(std::string_view name) {
  for (const DeviceProfile& profile : kProfiles) {
    if (profile.name == name) return &profile;
  }
  return nullptr;
}

}  // namespace sf
