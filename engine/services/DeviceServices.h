#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AlertDialog.h"
#include "engine/services/HapticType.h"

namespace sf {

// What the game asks of the device it runs on: haptic pulses, whether the internet is
// reachable, opening a web address, and modal alerts. The rules every device shares live
// here (counting, the address filter, the alert queue); a device supplies only the three
// platform steps at the bottom. DesktopDevice serves the desktop build; TestDevice records.
class DeviceServices {
 public:
  virtual ~DeviceServices() = default;

  // The installed device, else the process's desktop device.
  static DeviceServices& Current();
  // Installs a device for the whole process (a test double, the front end's); nullptr goes
  // back to the desktop device. The caller keeps it alive while installed.
  static void Install(DeviceServices* device);

  // Plays one pulse of the kind and counts it; None plays and counts nothing.
  void PlayHaptic(HapticType type);
  int hapticCount(HapticType type) const { return _haptics[static_cast<size_t>(type)]; }

  // The forced answer when set (a setting, a test, the front end's offline switch), else the
  // device's own.
  bool IsInternetReachable();
  void SetReachableOverride(std::optional<bool> reachable) { _reachableOverride = reachable; }

  // Opens an http or https address in the system's browser. Any other address is refused with
  // a warning and opens nothing. True when the opener was started.
  bool OpenURL(std::string_view address);

  // Queues an alert; the first queued one is the current alert. More than three buttons is a
  // mistake in the caller: it is reported and the first three are kept.
  void ShowAlert(AlertDialog alert);
  const AlertDialog* currentAlert() const { return _alerts.empty() ? nullptr : &_alerts.front(); }
  // Closes the current alert, then runs the pressed button's handlers (which may show the
  // next alert). An index without a button is ignored.
  void PressAlertButton(size_t index);
  void DismissAlert();

 protected:
  virtual void Vibrate(HapticType type) = 0;
  virtual bool QueryReachability() = 0;
  // `address` has passed the filter.
  virtual bool Launch(const std::string& address) = 0;

 private:
  std::array<int, kHapticTypeCount> _haptics{};
  std::optional<bool> _reachableOverride;
  std::deque<AlertDialog> _alerts;
};

}  // namespace sf
