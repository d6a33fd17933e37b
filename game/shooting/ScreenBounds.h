#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace stickfall {

// Keeps its object's position (a screen point) inside the screen, every frame.
class ScreenBounds : public sf::Component {
 public:
  sf::Event<bool> onClickAction;  // offered to subscribers; never raised here
  float screenHeight = 0;
  float screenWidth = 0;

  void OnCreate() override { ReadScreen(); }
  void OnStart() override { ReadScreen(); }
  void OnUpdate() override;

 private:
  void ReadScreen();
};

}  // namespace stickfall
