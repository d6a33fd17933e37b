#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// Sets up a canvas for portrait phones: drawn through the main camera, scaled from a 720 × 1280
// design matching the width on phones and the height on wider screens (tablets), so nothing
// designed for a phone is cut off on either.
class CanvasModifier : public sf::Component {
 public:
  static constexpr float kReferenceWidth = 720.0f;
  static constexpr float kReferenceHeight = 1280.0f;

  // 1 (match the height) when the aspect, cut down to one decimal, is above 0.5; else 0.
  static float MatchFor(float aspect);

  // A designer adding the component: the canvas draws over the screen.
  void Reset();
  void Init();

  void OnCreate() override { Init(); }
  void OnEdited() override { Init(); }

 private:
  void SetCanvasScaling();
};

}  // namespace stickfall
