#pragma once

#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/services/DeviceProfile.h"
#include "engine/services/ScreenRect.h"

namespace sf {

class Engine;

// The screen the game is shown on: its size in pixels and its safe area. The front end sets it
// from the window (and again when the window is resized) or from a device profile; headless runs
// use a profile. Added to the engine as a system so cameras and canvases find it.
class Screen : public EngineSystem {
 public:
  // Starts as the default device profile.
  Screen();

  int width() const { return _width; }
  int height() const { return _height; }
  float aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }
  const Rect& safeArea() const { return _safeArea; }
  // The profile's name, or "window" once the size came from a window.
  const std::string& deviceName() const { return _deviceName; }

  // A window's size; the whole window is safe. A size below one pixel is refused with an error
  // and the screen keeps its size (a minimised window must not give cameras a zero aspect).
  bool SetSize(int width, int height);
  // A safe area reaching outside the screen is cut to it, with a warning.
  bool SetSize(int width, int height, const Rect& safeArea);
  void ApplyProfile(const DeviceProfile& profile);
  // False, with an error naming the known profiles, for an unknown name; the screen is unchanged.
  bool ApplyProfile(std::string_view name);

  // The engine's screen, or a fixed screen of the default profile when none was added.
  static const Screen& Of(const Engine& engine);

 private:
  int _width = 0;
  int _height = 0;
  Rect _safeArea;
  std::string _deviceName;
};

}  // namespace sf
