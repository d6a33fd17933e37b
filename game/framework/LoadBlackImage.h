#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// The boot scene's cover image: shown, in the loading colour, only with the black loading style.
// Applied at creation, before and in its first frame (in case the settings load after it is
// made), and when edited; it switches itself off after its first frame.
class LoadBlackImage : public sf::Component {
 public:
  void OnCreate() override { Apply(); }
  void OnStart() override { Apply(); }
  void OnUpdate() override;
  void OnEdited() override { Apply(); }

 private:
  void Apply();
};

}  // namespace stickfall
