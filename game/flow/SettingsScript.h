#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// The drag sensitivity and the screen factors that make a drag of the same screen fraction
// move the aim the same on every screen as on a 720 × 1280 one. The factors are taken once per
// run.
class SettingsScript : public sf::Component {
 public:
  static inline sf::Ref<SettingsScript> instance;
  static inline float sens = 0.06f;
  static inline float mulX = 0;
  static inline float mulY = 0;

  void OnCreate() override;
  void SetSensivity();

  // Forgets the factors (tests start many runs in one process).
  static void ResetRun() { once = false; mulX = mulY = 0; }

 private:
  static inline bool once = false;
};

}  // namespace stickfall
