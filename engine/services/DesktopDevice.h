#pragma once

#include "engine/services/DeviceServices.h"

namespace sf {

// The desktop build's device: haptics are written to the log at debug level; the internet is
// reachable when a network interface other than loopback is up and running; web addresses
// open with xdg-open, started directly (no shell reads the address).
class DesktopDevice : public DeviceServices {
 protected:
  void Vibrate(HapticType type) override;
  bool QueryReachability() override;
  bool Launch(const std::string& address) override;
};

}  // namespace sf
