#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sf {

class Camera;

// A camera placement that drives the main camera: after every frame's updates the live virtual
// camera with the highest priority (the earliest enabled among equals) copies its world
// position, rotation and lens field of view onto the main camera, plus a shake.
//
// The shake is a smooth, deterministic wobble of the position along the camera's own x and y
// axes: at most noiseAmplitude × noiseAmplitudeGain units on each axis, at noiseFrequency ×
// noiseFrequencyGain cycles per second of game time. A gain of 0 means no shake at all.
class VirtualCamera : public Component {
 public:
  float lensFieldOfView = 60.0f;  // vertical, degrees
  int priority = 10;
  float noiseAmplitude = 0.1f;    // units, before the gain
  float noiseFrequency = 1.0f;    // cycles per second, before the gain
  float noiseAmplitudeGain = 0.0f;
  float noiseFrequencyGain = 1.0f;

  // The shake offset in the camera's own axes at a moment of game time.
  glm::vec3 NoiseOffset(double seconds) const;
  // Whether this one drives the main camera now.
  bool IsLive() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
};

}  // namespace sf
