#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickfall {

// Before its first frame, puts its object (an element of a screen-space interface) at the screen
// point of targetTransform's world position, as the main camera sees it.
class SetPosition : public sf::Component {
 public:
  sf::Ref<sf::SceneObject> targetTransform;

  void OnStart() override;
};

}  // namespace stickfall
