#pragma once

#include <string>
#include <vector>

#include "engine/services/DeviceServices.h"

namespace sf {

// A device for tests: records every pulse and opened address in order, and answers
// reachability from `reachable`. Install it with DeviceServices::Install for code that asks
// DeviceServices::Current().
class TestDevice : public DeviceServices {
 public:
  bool reachable = true;
  std::vector<HapticType> haptics;
  std::vector<std::string> opened;

 protected:
  void Vibrate(HapticType type) override { haptics.push_back(type); }
  bool QueryReachability() override { return reachable; }
  bool Launch(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
};

}  // namespace sf
