#pragma once

#include <glm/glm.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"

namespace stickfall {

// Pops its object in by scaling it along a curve whenever it is enabled (or on StartPopup,
// also backwards). The built-in curve overshoots to 1.1 of the object's scale and settles at 1
// over 0.25 seconds of game time.
class AnimationPopup : public sf::Component {
 public:
  static constexpr float kSpeed = 4.0f;  // curve time per second of game time

  bool ownCurve = false;  // keep the curve set in content instead of the built-in one
  sf::AnimationCurve scaleCurve;

  void StartPopup(bool reverse);

  void OnCreate() override;
  void OnEnable() override;
  void OnLateUpdate() override;

  bool animating() const { return startAnimation; }

 private:
  void SetCurve();
  void Apply();

  sf::Transform* tr = nullptr;
  bool reverse = false;
  glm::vec3 currentScale{1};
  bool startAnimation = false;
  float t = 0;
};

}  // namespace stickfall
