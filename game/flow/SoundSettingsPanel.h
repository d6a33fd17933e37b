#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Text;
}

namespace stickfall {

// The sound controls of the settings panel: an on/off switch and a volume in steps of a tenth.
// Each change goes to the sound service at once and to the data folder's sound settings file
// (engine/services/SoundSettings.h), which is read the first time the panel is shown.
class SoundSettingsPanel : public sf::Component {
 public:
  sf::Ref<sf::Text> switchLabel;  // "SOUND: ON" / "SOUND: OFF"
  sf::Ref<sf::Text> volumeLabel;  // "VOLUME 80%"

  void OnEnable() override;

  void Toggle();
  void VolumeUp();
  void VolumeDown();

 private:
  void Change(float volumeSteps, bool toggle);
  void Show();
};

}  // namespace stickfall
