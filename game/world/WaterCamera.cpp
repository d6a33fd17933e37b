/*
 * Adds its flags with an or, so depth modes already set on the camera stay.
 */
#include "game/world/WaterCamera.h"

#include "engine/render/Camera.h"

namespace stickfall {

void WaterCamera::OnCreate() {
  auto* cam = GetComponent<sf::Camera>();
  if (cam == nullptr) return;
  cam->depthTextureMode |= sf::kDepthTexture | sf::kDepthNormalsTexture;
}

}  // namespace stickfall
