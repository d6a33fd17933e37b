#include "app/web/BrowserDevice.h"

#include <emscripten.h>

namespace stickfall {
namespace {

// A pulse's length in milliseconds: a phone's haptic kinds differ in strength, which a
// vibration motor driven by the page can only show as length.
int PulseMilliseconds(sf::HapticType type) {
  switch (type) {
    case sf::HapticType::Selection: return 8;
    case sf::HapticType::LightImpact: return 12;
    case sf::HapticType::MediumImpact: return 20;
    case sf::HapticType::HeavyImpact: return 35;
    case sf::HapticType::Success: return 20;
    case sf::HapticType::Warning: return 30;
    case sf::HapticType::Failure: return 45;
    case sf::HapticType::None: return 0;
  }
  return 0;
}

}  // namespace

void BrowserDevice::Vibrate(sf::HapticType type) {
  const int milliseconds = PulseMilliseconds(type);
  if (milliseconds == 0) return;
  EM_ASM({
    if (navigator.vibrate) navigator.vibrate($0);
  }, milliseconds);
}

bool BrowserDevice::QueryReachability() {
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

bool BrowserDevice::Launch(const std::string& address) {
  // noopener keeps the game's page out of the opened page's reach; with it the browser hands
  // back no window, so there is nothing to check beyond the call.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
  return true;
}

}  // namespace stickfall
