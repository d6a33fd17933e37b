#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// On development-only objects: a release build hides them as soon as they are created.
class DisableOnRelease : public sf::Component {
 public:
  void OnCreate() override;
};

}  // namespace stickfall
