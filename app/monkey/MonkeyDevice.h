#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/services/DesktopDevice.h"

namespace stickfall {

// The desktop device with its web addresses counted instead of opened, installed for the
// monkey's run: random presses on the privacy notice's "Privacy Policy" would otherwise start
// the machine's browser again and again from a headless test.
class MonkeyDevice : public sf::DesktopDevice {
 public:
  // Each address the game asked to open (past the address filter), with how many times.
  const std::map<std::string, uint64_t>& opened() const { return _opened; }

 protected:
  bool Launch(const std::string& address) override {
    ++_opened[address];
    return true;
  }

 private:
  std::map<std::string, uint64_t> _opened;
};

}  // namespace stickfall
