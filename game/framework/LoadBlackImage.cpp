/*
 * Applies the loading style and colour from the settings to the image beside it. Until settings
 * and image both exist, Apply leaves everything as it is.
 */
#include "game/framework/LoadBlackImage.h"

#include "engine/ui/Image.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsData.h"

namespace stickfall {

void LoadBlackImage::OnUpdate() {
  Apply();
  // Switches off this component only; the image keeps the state Apply gave it.
  SetEnabled(false);
}

void LoadBlackImage::Apply() {
  if (SA::Settings == nullptr) return;
  auto* image = GetComponent<sf::Image>();
  if (image == nullptr) return;
  const SettingsData::LoadSettings& load = SA::Settings->loadSettings;
  image->SetEnabled(load.loadingStyle == LoadingStyle::black);
  image->color = load.loadingColor;
}

}  // namespace stickfall
