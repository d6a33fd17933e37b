#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace stickfall {

// Where an advertising service would attach. None is attached: nothing sets adsActive,
// isRewardReady or free, so the operations do nothing.
class AdScript : public sf::Component {
 public:
  static inline bool adsActive = false;
  static inline bool isRewardReady = false;
  static inline sf::Event<bool> afterInter;
  static inline sf::Event<bool> onReward;

  static void StartInterstitial(const std::string& placement) { (void)placement; }
  static void StartBanner() {}
  static void StopBanner() {}
  // With a free reward, grants it at once and forgets the listeners.
  static void StartReward(const std::string& placement);

 private:
  static inline bool free = false;
};

}  // namespace stickfall
