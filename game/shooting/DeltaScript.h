#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickfall {

// How far the primary pointer moved in the latest frame while held, scaled to a 720 x 1280
// screen and the drag sensitivity; 0 after a release. The aim and the board's pieces read it.
// One per scene: a second one disables itself and the first keeps serving.
class DeltaScript : public sf::Component {
 public:
  static inline sf::Ref<DeltaScript> scr;

  float lastPositionX = 0;
  float lastPositionY = 0;
  float deltaX = 0;
  float deltaY = 0;

  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace stickfall
