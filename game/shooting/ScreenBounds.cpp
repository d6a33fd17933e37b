/*
 * Clamps the object's x and y to the screen size in pixels, which ReadScreen stores at creation
 * and again at start, ahead of the per-frame clamp that uses it.
 */
#include "game/shooting/ScreenBounds.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/services/Screen.h"

namespace stickfall {

void ScreenBounds::ReadScreen() {
  const sf::Screen& screen = sf::Screen::Of(engine());
  screenWidth = static_cast<float>(screen.width());
  screenHeight = static_cast<float>(screen.height());
}

void ScreenBounds::OnUpdate() {
  glm::vec3 position = transform().position();
  // Both edges are allowed values: with a width of 1920, an x of 2000 becomes 1920 and -5 becomes
  // 0. z passes through unchanged.
  position.x = std::clamp(position.x, 0.0f, screenWidth);
  position.y = std::clamp(position.y, 0.0f, screenHeight);
  transform().SetPosition(position);
}

}  // namespace stickfall
