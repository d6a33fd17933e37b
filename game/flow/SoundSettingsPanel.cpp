#include "game/flow/SoundSettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/services/SoundService.h"
#include "engine/services/SoundSettings.h"
#include "engine/ui/Text.h"

namespace stickfall {

void SoundSettingsPanel::OnEnable() {
  sf::SoundService::Current().LoadSettingsOnce(sf::SoundSettings::DefaultPath());
  Show();
}

void SoundSettingsPanel::Toggle() { Change(0, true); }
void SoundSettingsPanel::VolumeUp() { Change(1, false); }
void SoundSettingsPanel::VolumeDown() { Change(-1, false); }

void SoundSettingsPanel::Change(float volumeSteps, bool toggle) {
  sf::SoundService& sound = sf::SoundService::Current();
  sound.LoadSettingsOnce(sf::SoundSettings::DefaultPath());
  sf::SoundSettings settings = sound.settings();
  if (toggle) settings.enabled = !settings.enabled;
  // Whole steps, so ten presses up from any volume reach exactly 100 %.
  const float steps = std::round(settings.volume / sf::SoundSettings::volumeStep) + volumeSteps;
  settings.volume = std::clamp(steps * sf::SoundSettings::volumeStep, 0.0f, 1.0f);
  sound.Apply(settings);
  settings.Write(sf::SoundSettings::DefaultPath());
  Show();
}

void SoundSettingsPanel::Show() {
  const sf::SoundSettings& settings = sf::SoundService::Current().settings();
  if (sf::Text* label = switchLabel.Get()) {
    label->text = settings.enabled ? "SOUND: ON" : "SOUND: OFF";
  }
  if (sf::Text* label = volumeLabel.Get()) {
    label->text = "VOLUME " + std::to_string(int(std::lround(settings.volume * 100))) + "%";
  }
}

}  // namespace stickfall
