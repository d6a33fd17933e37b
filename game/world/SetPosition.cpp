/*
 * Places the object once, so later target or camera movement is not followed; lacking either, it
 * stays put.
 */
#include "game/world/SetPosition.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace stickfall {

void SetPosition::OnStart() {
  const sf::Camera* camera = sf::Camera::main();
  if (camera == nullptr || !targetTransform) return;
  transform().SetPosition(camera->WorldToScreenPoint(targetTransform->transform().position()));
}

}  // namespace stickfall
