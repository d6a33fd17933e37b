/*
 * Slides a row of platforms along local z and notes which one currently lies in the span near the
 * origin.
 */
#include "game/world/EnviorementManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace stickfall {

void EnviorementManager::OnUpdate() {
  deltaZ = engine().time.deltaTime() * speed;
  // Empty slots count towards the length too.
  const float rowLength = static_cast<float>(platformList.size()) * kPlatformLength;
  for (const sf::Ref<sf::SceneObject>& platform : platformList) {
    if (!platform) continue;
    sf::Transform& tr = platform->transform();
    glm::vec3 position = tr.localPosition();
    if (position.z > 0 && position.z < 49) curPlatform = platform;
    position.z += deltaZ;
    // Subtracting the row length keeps the overshoot and so the spacing: with 4 platforms, 150.3
    // becomes -49.7.
    if (position.z >= kWrapZ) position.z -= rowLength;
    tr.SetLocalPosition(position);
  }
}

}  // namespace stickfall
