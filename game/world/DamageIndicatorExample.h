#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// A test emitter: every `seconds` it shows "10" through the scene's DamageIndicator, at its own
// world position in red (world) or at its own position as a screen point in green.
class DamageIndicatorExample : public sf::Component {
 public:
  bool world = true;
  float t = 0;
  float seconds = 1;

  void OnUpdate() override;
};

}  // namespace stickfall
