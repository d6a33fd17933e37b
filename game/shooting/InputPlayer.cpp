#include "game/shooting/InputPlayer.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/framework/SA.h"
#include "game/shooting/PlayerController.h"

namespace stickfall {

void InputPlayer::Info::GetInfo(InfoType type) {
  if (type != InfoType::magazineIsEmpty) return;
  if (InputPlayer* input = InputPlayer::scr.Get()) input->isAim = false;
}

void InputPlayer::OnUpdate() {
  if (!SA::IsGame()) return;
  const PlayerController* player = PlayerController::scr.Get();
  if (player != nullptr && player->jumping) return;
  const sf::Input* input = engine().FindSystem<sf::Input>();
  if (input == nullptr) return;
  // Press first, then release: a tap inside one frame leaves the flag down.
  if (input->primaryPressed()) isAim = true;
  if (input->primaryReleased()) isAim = false;
}

}  // namespace stickfall
