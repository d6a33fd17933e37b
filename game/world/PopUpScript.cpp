/*
 * Runs the pulse as a routine that eases the scale a fraction of the remaining gap per frame,
 * first up, then down, between two scales captured once.
 */
#include "game/world/PopUpScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace stickfall {

void PopUpScript::CaptureScales() {
  if (_captured) return;
  _captured = true;
  startScale = transform().localScale();
  targetScale = startScale * maxScaleFactor;
}

void PopUpScript::Play() {
  CaptureScales();
  _done = false;
  StartRoutine(popUpRoutine());
}

sf::Routine PopUpScript::popUpRoutine() {
  sf::Transform& tr = transform();
  while (!_done) {
    // At 60 frames a second a speed of 30 gives 0.5, halving the gap each frame; the clamp stops a
    // long frame from overshooting.
    const float k = std::clamp(scalingSpeed * engine().time.deltaTime(), 0.0f, 1.0f);
    const glm::vec3 current = tr.localScale();
    if (isScalingUp) {
      const glm::vec3 scale = current + (targetScale - current) * k;
      tr.SetLocalScale(scale);
      if (glm::length(scale - targetScale) < 0.01f) isScalingUp = false;
    } else {
      const glm::vec3 scale = current + (startScale - current) * k;
      tr.SetLocalScale(scale);
      if (glm::length(scale - startScale) < 0.01f) {
        isScalingUp = true;
        // Direction is reset before the end, so the next Play grows first.
        _done = true;
      }
    }
    co_await sf::NextFrame{};
  }
}

}  // namespace stickfall
