/*
 * Subscribes the same relay to both kinds of animation component, so a listener of test needn't
 * know which of them raised the event.
 */
#include "game/world/AnimEvent.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace stickfall {

void AnimEvent::OnCreate() {
  if (auto* animator = GetComponent<sf::Animator>()) {
    animator->animationEvents().Listen("AnimFunction").Add(this, [this] { AnimFunction(); });
  }
  if (auto* animation = GetComponent<sf::Animation>()) {
    animation->animationEvents().Listen("AnimFunction").Add(this, [this] { AnimFunction(); });
  }
}

}  // namespace stickfall
