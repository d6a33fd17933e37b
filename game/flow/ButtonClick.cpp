/*
 * Pointer callbacks only set flags; OnLateUpdate reads them and moves the scale towards the
 * pressed or rest size until the rest size is reached after a release.
 */
#include "game/flow/ButtonClick.h"

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/services/SoundService.h"
#include "game/framework/SA.h"

namespace stickfall {

void ButtonClick::OnPointerDown(const sf::PointerEventData&) {
  if (!firstDown) {
    currentScale = transform().localScale();
    firstDown = true;
  }
  startAnimate = true;
  animateUp = false;
  if (callOnHold) Fire();
}

void ButtonClick::OnPointerUp(const sf::PointerEventData&) { animateUp = true; }

void ButtonClick::OnPointerClick(const sf::PointerEventData&) {
  if (!callOnHold) Fire();
}

void ButtonClick::Fire() {
  if (singleClick) {
    // Nothing clears this flag, so enabling the button again does not rearm it.
    if (_clickedOnce) return;
    _clickedOnce = true;
  }
  onClick.Invoke();
  sf::SoundService::Current().Play("Button");
  SA::PlayHaptic(SA::HapticTypes::LightImpact);
}

void ButtonClick::OnLateUpdate() {
  if (!startAnimate || tr == nullptr) return;
  const glm::vec3 target = animateUp ? currentScale : currentScale * kPressedScale;
  // At 60 frames per second a step is 3 / 60 = 0.05.
  const float step = kScaleSpeed * engine().time.unscaledDeltaTime();
  const glm::vec3 scale = sf::Math::MoveTowards(tr->localScale(), target, step);
  tr->SetLocalScale(scale);
  if (!animateUp) return;
  const glm::vec3 left = scale - currentScale;
  // Compares squared length, so the tolerance is a distance of 0.00001.
  if (glm::dot(left, left) < 1e-10f) {
    startAnimate = false;
    animateUp = false;
  }
}

}  // namespace stickfall
