/*
 * Derives a vertical field of view from the main camera's aspect and writes it to that camera or
 * to a virtual camera's lens. The cameras are looked up at start and on edits; fits made every
 * frame reuse those references.
 */
#include "game/world/FOVScaler.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/world/Utils.h"

namespace stickfall {

float FOVScaler::VerticalFieldOfView(float aspect) const {
  const float r = aspect <= defaultAspect ? aspect : defaultAspect;
  const float halfHorizontal = defaultFOV * 0.5f * Utils::kDegToRad;
  // With the default angle, tan(17.99 degrees) is about 0.325. An aspect of 0.5625 gives 2 *
  // atan(0.577), about 60 degrees; a narrower 0.45 gives about 71.6.
  return 2.0f * std::atan(std::tan(halfHorizontal) / r) * Utils::kRadToDeg;
}

void FOVScaler::TakeAndFit() {
  cam = sf::Camera::main();
  if (isVirtualCamera) _virtualCamera = GetComponent<sf::VirtualCamera>();
  Fit();
}

void FOVScaler::OnUpdate() {
  if (updateInEditor) Fit();
}

void FOVScaler::Fit() {
  if (isVirtualCamera) {
    FixFOVVirtualCam();
  } else {
    FixFOVNormalCam();
  }
}

void FOVScaler::FixFOVNormalCam() {
  if (!cam) return;
  cam->fieldOfView = VerticalFieldOfView(cam->aspect());
}

void FOVScaler::FixFOVVirtualCam() {
  if (!cam || !_virtualCamera) return;
  _virtualCamera->lensFieldOfView = VerticalFieldOfView(cam->aspect());
}

}  // namespace stickfall
