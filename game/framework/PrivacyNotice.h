#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// Asks the player to accept the privacy policy before the game scene loads, when the settings
// carry a notice and the record has not accepted it yet. It holds the load while it shows:
// "OK" accepts, saves and lets the game go on; "Privacy Policy" opens the policy's web address
// (http and https only); closing the notice without accepting shows it again.
class PrivacyNotice : public sf::Component {
 public:
  static bool IsWanted();
  void OnCreate() override;

 private:
  void Show();
  void Accept();
  bool _holding = false;
};

}  // namespace stickfall
