/*
 * Sets up the canvas on the same object: Reset selects overlay rendering, while Init assigns the
 * main camera and scales the UI from a reference resolution. A missing canvas or scaler is
 * skipped.
 */
#include "game/ui/CanvasModifier.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace stickfall {

float CanvasModifier::MatchFor(float aspect) {
  // Rounds down to one decimal before comparing, so the switch comes at about 0.6, not just above
  // 0.5: 0.5625 becomes 0.5 and gives 0, while 0.625 becomes 0.6 and gives 1.
  const float r = std::floor(aspect * 10.0f) / 10.0f;
  return r > 0.5f ? 1.0f : 0.0f;
}

void CanvasModifier::Reset() {
  if (sf::Canvas* canvas = GetComponent<sf::Canvas>()) canvas->renderMode = sf::RenderMode::ScreenSpaceOverlay;
}

void CanvasModifier::Init() {
  if (sf::Canvas* canvas = GetComponent<sf::Canvas>()) canvas->worldCamera = sf::Camera::main();
  SetCanvasScaling();
}

void CanvasModifier::SetCanvasScaling() {
  sf::CanvasScaler* scaler = GetComponent<sf::CanvasScaler>();
  if (scaler == nullptr) return;
  scaler->uiScaleMode = sf::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = sf::ScreenMatchMode::MatchWidthOrHeight;
  scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
  const sf::Camera* camera = sf::Camera::main();
  // Without a main camera there is no aspect to read; the mode and reference resolution are
  // already set, and the match keeps its earlier value.
  if (camera == nullptr) return;
  scaler->matchWidthOrHeight = MatchFor(camera->aspect());
}

}  // namespace stickfall
