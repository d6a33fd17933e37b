#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/SettingsData.h"

namespace sf {
class Image;
}

namespace stickfall {

// The loading screen's bar. It holds the load until it is full: it fills along 0.5 × t³ times
// the load's progress, so it is full about 1.26 s after filling starts once the scene is ready.
// With the black loading style it gives its hold back after 0.1 s without filling.
class LoadFillBar : public sf::Component {
 public:
  static inline sf::Ref<LoadFillBar> loadFillBar;

  LoadingType loadType = LoadingType::directly;
  sf::Ref<sf::Image> fillImage;
  bool startFill = false;
  float time = 0;
  bool onetime = false;  // when true the bar never gives its hold back

  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;
  void FillFinished();
};

}  // namespace stickfall
