#include "game/shooting/PlayerController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/framework/SA.h"
#include "game/shooting/AimManager.h"
#include "game/shooting/EnemyWaveLink.h"
#include "game/shooting/InputPlayer.h"
#include "game/shooting/Weapon.h"
#include "game/world/CurveManager.h"
#include "game/world/Utils.h"

namespace stickfall {

namespace {

constexpr float kIdleSecondsBeforeAdvance = 5;
constexpr float kJumpSeconds = 1;

void StartMoving(bool move) {
  if (EnemyWaveLink* wave = EnemyWaveLink::Get()) wave->StartMoving(move);
}

}  // namespace

void PlayerController::WeaponUpgrade::ChangeWeapon(int index) {
  if (index < 0 || index >= static_cast<int>(weapons.size())) {
    sf::Log::Warning("PlayerController: no weapon object " + std::to_string(index) + " (the avatar has " +
                     std::to_string(weapons.size()) + ")");
    return;
  }
  for (const sf::Ref<sf::SceneObject>& object : weapons) {
    if (object) object->SetActive(false);
  }
  sf::SceneObject* chosen = weapons[index].Get();
  if (chosen == nullptr) return;
  chosen->SetActive(true);
  if (PlayerController* player = PlayerController::scr.Get()) {
    player->SetWeapon(chosen->GetComponent<Weapon>());
  }
}

void PlayerController::OnCreate() {
  scr = this;
  tr = &transform();
  _input = GetComponent<InputPlayer>();
  _collider = GetComponent<sf::Collider>();
}

void PlayerController::OnStart() {
  // Every weapon object starts active so that each storage fills its supply while the scene is
  // built; the board then arms the saved weapon. Without a board in the scene, do it here.
  if (!_weapon && !weaponUpgrade.weapons.empty()) {
    const int saved = SA::SaveData.weaponLevel;
    const int last = static_cast<int>(weaponUpgrade.weapons.size()) - 1;
    weaponUpgrade.ChangeWeapon(saved < 0 ? 0 : (saved > last ? last : saved));
  }
}

void PlayerController::OnUpdate() {
  if (!SA::IsGame() || _isDead) return;
  InputCheck();
  Turn();
}

void PlayerController::InputCheck() {
  if (_input && _input->isAim) {
    inputElapsed = 0;
    StartMoving(false);
    ChangeAnimationState(AnimType::fire);
    SetCanAttack(true);
    ChangeColliderState(true);
  } else {
    const sf::Input* input = engine().FindSystem<sf::Input>();
    if (input == nullptr || !input->anyHeld()) inputElapsed += engine().time.deltaTime();
    ChangeAnimationState(AnimType::idle);
    SetCanAttack(false);
    ChangeColliderState(false);
  }
  // Repeats every idle frame past the limit: the wave re-reads the flag each frame.
  if (inputElapsed > kIdleSecondsBeforeAdvance) StartMoving(true);
}

void PlayerController::Turn() {
  const Weapon* weapon = _weapon.Get();
  glm::quat goal{1, 0, 0, 0};
  if (weapon != nullptr && weapon->canAttack) {
    const glm::vec3 aimPoint = AimManager::scr ? AimManager::scr->hitPoint : glm::vec3(0);
    goal = Utils::LookAt(tr->position(), aimPoint, false, false);
  }
  tr->SetRotation(sf::Math::Slerp(tr->rotation(), goal, rotationSpeed * engine().time.deltaTime()));
}

void PlayerController::SetCanAttack(bool canAttack) {
  if (Weapon* weapon = _weapon.Get()) weapon->canAttack = canAttack;
}

void PlayerController::ChangeAnimationState(AnimType type) {
  sf::Animator* animator = _animator.Get();
  if (animator == nullptr) return;
  switch (type) {
    case AnimType::fire:
      animator->SetBool("isAim", true);
      break;
    case AnimType::jump:
      animator->SetBool("isJump", true);
      break;
    case AnimType::idle:
      animator->SetBool("isAim", false);
      break;
  }
}

void PlayerController::ChangeColliderState(bool active) {
  if (sf::Collider* collider = _collider.Get()) collider->SetEnabled(active);
}

void PlayerController::Dead() {
  _isDead = true;
  ChangeColliderState(false);
  // The every-frame step stops with the death, so nothing else would ever disarm the weapon:
  // without this it fires on behind the lose panel.
  SetCanAttack(false);
  SA::EndGame(false, 0.5f, false, true);
}

void PlayerController::StopFiring() {
  if (_input) _input->isAim = false;
  ChangeAnimationState(AnimType::idle);
  SetCanAttack(false);
  ChangeColliderState(false);
}

void PlayerController::JumpCar() { StartRoutine(JumpInToCar()); }

sf::Routine PlayerController::JumpInToCar() {
  jumping = true;
  float elapsed = 0;
  ChangeAnimationState(AnimType::jump);
  const glm::vec3 start = tr->position();
  while (elapsed < kJumpSeconds) {
    elapsed += engine().time.deltaTime();
    const float t = elapsed / kJumpSeconds;
    tr->SetRotation(sf::Math::Slerp(tr->rotation(), glm::quat(1, 0, 0, 0), t));
    // The seat is read every step, so a seat that moves during the jump is still where it lands.
    const glm::vec3 seat = carPosition ? carPosition->transform().position() : start;
    glm::vec3 control = (start + seat) * 0.5f;
    control.y += 1;
    tr->SetPosition(CurveManager::Curve(start, control, seat, t));
    co_await sf::NextFrame{};
  }
  jumping = false;
  // The aim flag was frozen during the jump, so a finger lifted meanwhile was never seen; without
  // this the weapon would fire on with nothing held.
  const sf::Input* input = engine().FindSystem<sf::Input>();
  if (_input && (input == nullptr || !input->primaryHeld())) _input->isAim = false;
}

}  // namespace stickfall
