/*
 * Shows a two-button alert and keeps a load operation open from creation until the player presses
 * OK. Closing the alert or opening the policy leads back to Show, and only Accept ends the
 * operation.
 */
#include "game/framework/PrivacyNotice.h"

#include "engine/services/DeviceServices.h"
#include "game/framework/LoadScript.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsData.h"

namespace stickfall {

bool PrivacyNotice::IsWanted() {
  return SA::Settings != nullptr && !SA::Settings->releaseSettings.privacyPolicyTitle.empty() &&
         !SA::SaveData.privacyPolicyAccepted;
}

// Show reads the settings without a null check, so create this component only after IsWanted has
// returned true.
void PrivacyNotice::OnCreate() {
  _holding = true;
  LoadScript::AddLoadOperation(true, "Privacy Policy");
  Show();
}

void PrivacyNotice::Show() {
  const SettingsData::ReleaseSettings& release = SA::Settings->releaseSettings;
  sf::AlertDialog alert;
  alert.title = release.privacyPolicyTitle;
  alert.message = release.privacyPolicyDescription;
  alert.buttons.resize(2);
  alert.buttons[0].label = "OK";
  alert.buttons[0].onPress.Add(this, [this] { Accept(); });
  alert.buttons[1].label = "Privacy Policy";
  alert.buttons[1].onPress.Add(this, [this] {
    sf::DeviceServices::Current().OpenURL(SA::Settings->releaseSettings.privacyPolicyURL);
    Show();  // reading the policy is not accepting it
  });
  alert.onDismiss.Add(this, [this] {
    if (!SA::SaveData.privacyPolicyAccepted) Show();
  });
  sf::DeviceServices::Current().ShowAlert(std::move(alert));
}

void PrivacyNotice::Accept() {
  SA::SaveData.privacyPolicyAccepted = true;
  SA::Save();
  // The flag releases the operation just once, even if Accept runs again from a second alert.
  if (_holding) {
    _holding = false;
    LoadScript::AddLoadOperation(false, "Privacy Policy");
  }
}

}  // namespace stickfall
