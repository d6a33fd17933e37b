#include "game/world/CameraShake.h"

#include "engine/core/Engine.h"
#include "engine/render/VirtualCamera.h"

namespace stickfall {

void CameraShake::OnCreate() {
  scr = this;
  _virtualCamera = GetComponent<sf::VirtualCamera>();
}

void CameraShake::ShakeCamera(float intensity, float time) {
  if (_virtualCamera) _virtualCamera->noiseAmplitudeGain = intensity;
  shakeTimer = time;
  _shaking = true;
}

void CameraShake::OnUpdate() {
  if (!_shaking) return;
  shakeTimer -= engine().time.deltaTime();
  // At or below 0, not only below it: a timer that lands exactly on 0 must end too.
  if (shakeTimer <= 0) {
    _shaking = false;
    if (_virtualCamera) _virtualCamera->noiseAmplitudeGain = 0;
  }
}

}  // namespace stickfall
