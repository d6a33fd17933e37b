#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sf {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// How many screen pixels one canvas unit covers, for a canvas drawn over the screen.
//
// With ScaleWithScreenSize the canvas is designed for referenceResolution and scaled to the
// screen. MatchWidthOrHeight blends the width ratio (match 0) and the height ratio (match 1) on
// a logarithmic scale, so match 0.5 on a screen twice as wide and equally high gives a factor of
// about 1.41, not 1.5: doubling and halving weigh the same. Expand takes the smaller ratio (all of
// the reference area stays visible), Shrink the larger.
class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;  // ConstantPixelSize
  glm::vec2 referenceResolution{720.0f, 1280.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 width .. 1 height

  // The factor for a screen of this size. A reference resolution or a factor that is not
  // positive gives 1, with one error per component, rather than a canvas of infinite size.
  float ScaleFactorFor(const glm::vec2& screenSize) const;

 private:
  mutable bool _reported = false;
};

}  // namespace sf
