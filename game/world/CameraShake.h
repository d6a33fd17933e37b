#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class VirtualCamera;
}

namespace stickfall {

// A timed shake of the virtual camera on the same object, through its noise gain.
class CameraShake : public sf::Component {
 public:
  static inline sf::Ref<CameraShake> scr;

  // Shakes at intensity for time seconds of game time. A time of 0 or less ends the shake at the
  // next frame (it would otherwise never be counted down and never end).
  void ShakeCamera(float intensity, float time);
  float shakeTimeLeft() const { return shakeTimer; }
  bool isShaking() const { return _shaking; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  sf::Ref<sf::VirtualCamera> _virtualCamera;
  float shakeTimer = 0;
  bool _shaking = false;
};

}  // namespace stickfall
