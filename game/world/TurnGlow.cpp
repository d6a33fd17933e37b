/*
 * Accumulates its own z angle and writes that each frame, never reading z back from the transform.
 */
#include "game/world/TurnGlow.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace stickfall {

void TurnGlow::OnUpdate() {
  deltaZ += engine().time.deltaTime() * turnSpeed;
  const glm::vec3 angles = tr->eulerAngles();
  tr->SetEulerAngles({angles.x, angles.y, deltaZ});
}

}  // namespace stickfall
