/*
 * Turns a screen size into pixels per canvas unit; Canvas::UpdateLayout asks for it on a
 * screen-space layout.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"

namespace sf {

float CanvasScaler::ScaleFactorFor(const glm::vec2& screenSize) const {
  const bool constant = uiScaleMode == ScaleMode::ConstantPixelSize;
  // Checks just the values the chosen mode uses; positive sizes also keep the logarithms below
  // finite.
  const bool valid = constant ? scaleFactor > 0.0f
                              : referenceResolution.x > 0.0f && referenceResolution.y > 0.0f &&
                                    screenSize.x > 0.0f && screenSize.y > 0.0f;
  if (!valid) {
    // The flag is mutable because this const method runs at every screen-space layout and would
    // otherwise repeat the error.
    if (!_reported) {
      Log::Error("CanvasScaler on \"" + gameObject().HierarchyPath() +
                 "\": scale factor and reference resolution must be positive; using 1");
      _reported = true;
    }
    return 1.0f;
  }
  if (constant) return scaleFactor;
  const float byWidth = screenSize.x / referenceResolution.x;
  const float byHeight = screenSize.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
      return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float match = Math::Clamp01(matchWidthOrHeight);
  // Ratios of 2 and 0.5 have logarithms 1 and -1; at match 0.5 they cancel and the factor is 1.
  return std::exp2(std::log2(byWidth) * (1.0f - match) + std::log2(byHeight) * match);
}

}  // namespace sf
