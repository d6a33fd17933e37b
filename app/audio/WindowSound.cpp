/*
 * Ties the mixer's time as the sound service to one object's lifetime, installing it only once its
 * device has opened.
 */
#include "app/audio/WindowSound.h"

#include <SDL.h>

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/services/SoundBank.h"
#include "engine/services/SoundSettings.h"

namespace stickfall {

WindowSound::WindowSound(sf::Engine& engine) {
  const char* video = SDL_GetCurrentVideoDriver();
  if (video != nullptr && std::string_view(video) == "offscreen") return;
  _player.LoadSettingsOnce(sf::SoundSettings::DefaultPath());
  if (_player.Open(engine.resources.Load<sf::SoundBank>(bankPath))) {
    sf::SoundService::Install(&_player);
  }
}

WindowSound::~WindowSound() {
  // A service installed since then is left alone; otherwise the pointer must go before _player is
  // destroyed.
  if (&sf::SoundService::Current() == &_player) sf::SoundService::Install(nullptr);
}

}  // namespace stickfall
