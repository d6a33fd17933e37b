/*
 * Counts game time and, once per interval, asks the scene's indicator for one label, converting
 * its position to screen coordinates when not in world mode.
 */
#include "game/world/DamageIndicatorExample.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/world/DamageIndicator.h"

namespace stickfall {

void DamageIndicatorExample::OnUpdate() {
  t += engine().time.deltaTime();
  if (t < seconds) return;
  // Restarts from 0 instead of subtracting the interval, so any overshoot is dropped: 1.02 becomes
  // 0, not 0.02.
  t = 0;
  DamageIndicator* indicator = DamageIndicator::scr.Get();
  if (indicator == nullptr) return;
  const glm::vec3 position = transform().position();
  if (world) {
    indicator->Show(position, "10", DamageIndicator::ColorType::Red);
    return;
  }
  const sf::Camera* camera = sf::Camera::main();
  if (camera == nullptr) return;
  indicator->Show(camera->WorldToScreenPoint(position), "10", DamageIndicator::ColorType::Green);
}

}  // namespace stickfall
