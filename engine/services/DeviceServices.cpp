/*
 * Applies the rules shared by every device before handing work to the virtual platform steps.
 * Haptics are validated and counted, addresses filtered and the internet answer optionally forced.
 * Alerts wait in a first-in, first-out queue whose front is the current one, and closing it by
 * button or dismissal exposes the next.
 */
#include "engine/services/DeviceServices.h"

#include "engine/core/Log.h"
#include "engine/services/DesktopDevice.h"
#include "engine/services/WebAddress.h"

namespace sf {
namespace {

DeviceServices*& Installed() {
  static DeviceServices* device = nullptr;
  return device;
}

}  // namespace

DeviceServices& DeviceServices::Current() {
  if (Installed() != nullptr) return *Installed();
  static DesktopDevice desktop;
  return desktop;
}

void DeviceServices::Install(DeviceServices* device) { Installed() = device; }

void DeviceServices::PlayHaptic(HapticType type) {
  const int index = static_cast<int>(type);
  // The range check comes first because the value indexes the counter array; a number cast from
  // data could be 8 or more.
  if (index < 0 || index >= kHapticTypeCount) {
    Log::Warning("Haptic of unknown kind " + std::to_string(index) + " ignored");
    return;
  }
  if (type == HapticType::None) return;
  ++_haptics[static_cast<size_t>(index)];
  Vibrate(type);
}

bool DeviceServices::IsInternetReachable() {
  // The optional is tested for presence, so a forced false also wins over the query.
  return _reachableOverride ? *_reachableOverride : QueryReachability();
}

bool DeviceServices::OpenURL(std::string_view address) {
  if (!WebAddress::IsOpenable(address)) {
    Log::Warning("Refused to open '" + std::string(address) +
                 "': only http and https addresses are opened");
    return false;
  }
  return Launch(std::string(address));
}

void DeviceServices::ShowAlert(AlertDialog alert) {
  if (alert.buttons.size() > AlertDialog::kMaxButtons) {
    Log::Error("Alert '" + alert.title + "' has " + std::to_string(alert.buttons.size()) +
               " buttons; an alert shows at most 3, the rest are dropped");
    alert.buttons.resize(AlertDialog::kMaxButtons);
  }
  _alerts.push_back(std::move(alert));
}

void DeviceServices::PressAlertButton(size_t index) {
  // With two buttons, index 2 is ignored and the alert stays open.
  if (_alerts.empty() || index >= _alerts.front().buttons.size()) return;
  // Closed first, so a handler that shows the alert again queues a fresh one.
  AlertDialog closed = std::move(_alerts.front());
  _alerts.pop_front();
  closed.buttons[index].onPress.Invoke();
}

void DeviceServices::DismissAlert() {
  if (_alerts.empty()) return;
  // Moved out before the pop, so the handlers outlive the queue entry and may queue alerts
  // themselves.
  AlertDialog closed = std::move(_alerts.front());
  _alerts.pop_front();
  closed.onDismiss.Invoke();
}

}  // namespace sf
