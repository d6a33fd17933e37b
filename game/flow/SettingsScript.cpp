#include "game/flow/SettingsScript.h"

#include "engine/core/Engine.h"
#include "engine/services/Screen.h"

namespace stickfall {

void SettingsScript::OnCreate() {
  instance = this;
  SetSensivity();
}

void SettingsScript::SetSensivity() {
  if (once) return;
  const sf::Screen& screen = sf::Screen::Of(engine());
  mulX = 720.0f / static_cast<float>(screen.width());
  mulY = 1280.0f / static_cast<float>(screen.height());
  once = true;
}

}  // namespace stickfall
