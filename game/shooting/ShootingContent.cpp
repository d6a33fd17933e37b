// The shooting components as content files name them.
#include "engine/anim/Animator.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "game/framework/GameContent.h"
#include "game/shooting/AimManager.h"
#include "game/shooting/InputPlayer.h"
#include "game/shooting/PlayerController.h"

namespace sf {

template <>
void Reflect<stickfall::PlayerController::WeaponUpgrade>(
    Reflector<stickfall::PlayerController::WeaponUpgrade>& r) {
  r.Field("weapons", &stickfall::PlayerController::WeaponUpgrade::weapons);
}

template <>
void Reflect<stickfall::PlayerController>(Reflector<stickfall::PlayerController>& r) {
  using P = stickfall::PlayerController;
  r.Field("rotationSpeed", &P::rotationSpeed);
  r.Field("_animator", &P::_animator);
  r.Field("weaponUpgrade", &P::weaponUpgrade);
  r.Field("carPosition", &P::carPosition);
  r.Method("JumpCar", &P::JumpCar);
  r.Method("Dead", &P::Dead);
  r.Method("StopFiring", &P::StopFiring);
}

template <>
void Reflect<stickfall::InputPlayer>(Reflector<stickfall::InputPlayer>&) {}

template <>
void Reflect<stickfall::AimManager>(Reflector<stickfall::AimManager>&) {}

}  // namespace sf

namespace stickfall {

void RegisterShootingContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterComponent<PlayerController>("PlayerController");
  ContentTypes::RegisterComponent<InputPlayer>("InputPlayer");
  ContentTypes::RegisterComponent<AimManager>("AimManager");
}

}  // namespace stickfall
