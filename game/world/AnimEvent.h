#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace stickfall {

// Relays the "AnimFunction" events of its object's animations to the test list.
class AnimEvent : public sf::Component {
 public:
  sf::Event<> test;

  void AnimFunction() { test.Invoke(); }

  // Listens to the Animator and the Animation on the same object.
  void OnCreate() override;
};

}  // namespace stickfall
