/*
 * Registers the engine's, the sound and the game's own content types, once per process. Each
 * GameSession calls it, so later sessions return at the guard.
 */
#include "game/framework/GameContent.h"

#include "engine/assets/EngineComponentFields.h"
#include "engine/services/SoundBank.h"

namespace stickfall {

void RegisterGameContent() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  sf::RegisterEngineComponents();
  sf::RegisterSoundContent();
  RegisterFrameworkContent();
  RegisterFlowContent();
  RegisterUiContent();
  RegisterShootingContent();
  RegisterMergeContent();
  RegisterWorldContent();
  RegisterEnemiesContent();
}

}  // namespace stickfall
