#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// The boot scene's start-up object. The first one becomes the persistent framework object that
// carries the framework's services for the whole run; any later one removes itself. Started in
// another scene, it sends the game to the boot scene first.
class Initialize : public sf::Component {
 public:
  void OnCreate() override;

 private:
  void Init();
  static void InitializeSdks();
};

}  // namespace stickfall
