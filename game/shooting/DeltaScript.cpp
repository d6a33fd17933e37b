/*
 * Turns pointer positions into per-frame deltas by remembering the last position between updates.
 * A press first moves that reference point to the pointer, so a new touch far from the previous
 * one starts with a delta of 0 instead of a jump.
 */
#include "game/shooting/DeltaScript.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/flow/SettingsScript.h"

namespace stickfall {

void DeltaScript::OnCreate() {
  if (scr && scr.Get() != this) {
    SetEnabled(false);
    return;
  }
  scr = this;
}

void DeltaScript::OnUpdate() {
  const sf::Input* input = engine().FindSystem<sf::Input>();
  if (input == nullptr) return;
  const glm::vec2 pointer = input->pointerPosition();
  if (input->primaryPressed()) {
    lastPositionX = pointer.x;
    lastPositionY = pointer.y;
  }
  if (input->primaryHeld()) {
    deltaX = pointer.x == lastPositionX
                 ? 0
                 : (pointer.x - lastPositionX) * SettingsScript::mulX * SettingsScript::sens;
    lastPositionX = pointer.x;
    deltaY = pointer.y == lastPositionY
                 ? 0
                 : (pointer.y - lastPositionY) * SettingsScript::mulY * SettingsScript::sens;
    lastPositionY = pointer.y;
  }
  // Comes last so that a release overrides a delta computed above in the same frame.
  if (input->primaryReleased()) deltaX = deltaY = 0;
}

}  // namespace stickfall
