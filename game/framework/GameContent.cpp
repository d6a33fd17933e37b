#include "game/framework/GameContent.h"

#include "engine/assets/EngineComponentFields.h"

namespace stickfall {

void RegisterGameContent() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  sf::RegisterEngineComponents();
  RegisterFrameworkContent();
  RegisterFlowContent();
  RegisterUiContent();
  RegisterShootingContent();
  RegisterMergeContent();
  RegisterWorldContent();
  RegisterEnemiesContent();
}

}  // namespace stickfall
