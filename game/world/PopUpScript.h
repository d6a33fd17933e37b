#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace stickfall {

// A scale pulse: Play grows the object towards maxScaleFactor times its scale and back.
class PopUpScript : public sf::Component {
 public:
  glm::vec3 startScale{0};
  glm::vec3 targetScale{0};
  float scalingSpeed = 30;
  float maxScaleFactor = 1.4f;

  // Starts a pulse; pulses started during one run side by side (they share their state).
  void Play();
  sf::Routine popUpRoutine();

  // The scales are taken from the object once: here, or at the first Play if that comes first.
  // Played before its first frame the object would otherwise pulse between nothing and nothing
  // and end at a scale of 0 for good.
  void OnStart() override { CaptureScales(); }

 private:
  void CaptureScales();

  bool isScalingUp = true;
  bool _done = false;
  bool _captured = false;
};

}  // namespace stickfall
