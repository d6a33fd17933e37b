/*
 * Scales the object along a curve over game time. StartPopup sets the direction and the starting
 * time, then OnLateUpdate advances until the curve's far end is passed.
 */
#include "game/ui/AnimationPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace stickfall {

void AnimationPopup::OnCreate() {
  tr = &transform();
  // Taken once, before any popup: read later, it could be a scale already multiplied by the curve,
  // even 0.
  currentScale = tr->localScale();
}

void AnimationPopup::SetCurve() {
  if (ownCurve) return;
  // Runs on every start, so without clearing, the keys would be added again each time.
  scaleCurve.Clear();
  scaleCurve.AddKey(0.0f, 0.0f);
  scaleCurve.AddKey(0.5f, 1.1f);
  scaleCurve.AddKey(1.0f, 1.0f);
}

void AnimationPopup::Apply() { tr->SetLocalScale(currentScale * scaleCurve.Evaluate(t)); }

void AnimationPopup::OnEnable() { StartPopup(false); }

void AnimationPopup::StartPopup(bool backwards) {
  SetCurve();
  reverse = backwards;
  t = reverse ? scaleCurve.lastKeyTime() : 0.0f;
  startAnimation = true;
  // Applied at once, so the object doesn't keep its previous scale until the next late update.
  Apply();
}

void AnimationPopup::OnLateUpdate() {
  if (!startAnimation) return;
  const float step = engine().time.deltaTime() * kSpeed;
  t += reverse ? -step : step;
  Apply();
  if (reverse ? t <= 0.0f : t >= scaleCurve.lastKeyTime()) startAnimation = false;
}

}  // namespace stickfall
