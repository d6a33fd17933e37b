#pragma once

#include "engine/services/DeviceServices.h"

namespace stickfall {

// The device services in the browser: haptics through the page's vibration call where the
// browser has one, reachability from the browser's own online state (a page cannot look at the
// network interfaces), and web addresses opened in a new tab.
class BrowserDevice : public sf::DeviceServices {
 protected:
  void Vibrate(sf::HapticType type) override;
  bool QueryReachability() override;
  bool Launch(const std::string& address) override;
};

}  // namespace stickfall
