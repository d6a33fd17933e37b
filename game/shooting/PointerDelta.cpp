/*
 * Works the movement out directly from the input's pointer list, keeping no state of its own
 * between calls.
 */
#include "game/shooting/PointerDelta.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/flow/SettingsScript.h"

namespace stickfall {

glm::vec2 PointerDelta::Current() {
  if (!sf::Engine::Exists()) return glm::vec2(0);
  const sf::Input* input = sf::Engine::Get().FindSystem<sf::Input>();
  if (input == nullptr) return glm::vec2(0);
  for (const sf::PointerState& pointer : input->pointers()) {
    // The press frame is skipped because a distance measured from before the press is not part of
    // the drag.
    if (!pointer.inUse || !pointer.primary || !pointer.held || pointer.pressed) continue;
    const glm::vec2 moved = pointer.position - pointer.previousPosition;
    return {moved.x * SettingsScript::mulX * SettingsScript::sens,
            moved.y * SettingsScript::mulY * SettingsScript::sens};
  }
  return glm::vec2(0);
}

}  // namespace stickfall
