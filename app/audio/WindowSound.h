#pragma once

#include "app/audio/MixerPlayer.h"

namespace sf {
class Engine;
}

namespace stickfall {

// The window's sound for one run: opens the mixer with the game's sound bank and the player's
// settings, and installs it as the sound service until the run ends. An offscreen window (a
// screenshot or a test) has no one listening and opens nothing.
class WindowSound {
 public:
  static constexpr const char* bankPath = "Sounds/Sound Bank";

  explicit WindowSound(sf::Engine& engine);
  ~WindowSound();
  WindowSound(const WindowSound&) = delete;
  WindowSound& operator=(const WindowSound&) = delete;

 private:
  MixerPlayer _player;
};

}  // namespace stickfall
