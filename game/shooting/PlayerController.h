#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/shooting/Weapon.h"

namespace sf {
class Animator;
class Collider;
class SceneObject;
class Transform;
}  // namespace sf

namespace stickfall {

class InputPlayer;

// The player's avatar: while the player aims it arms its weapon, takes the firing pose, turns to
// the aim point and halts the wave's advance; otherwise it disarms, eases back to its rest
// rotation and, after 5 seconds without any input, lets the wave advance again. It can jump into
// its vehicle, die, and be told to stop firing when the level ends.
class PlayerController : public sf::Component {
 public:
  enum class AnimType { idle = 0, jump = 1, fire = 2 };

  // The avatar's weapon objects, one per piece type in type order; exactly one is active.
  struct WeaponUpgrade {
    std::vector<sf::Ref<sf::SceneObject>> weapons;

    // Activates weapons[index], deactivates the others and arms the avatar with its Weapon. An
    // index outside the list is logged and changes nothing.
    void ChangeWeapon(int index);
  };

  static inline sf::Ref<PlayerController> scr;

  float rotationSpeed = 4;  // per second: the share of the turn closed each second
  sf::Ref<sf::Animator> _animator;
  float inputElapsed = 0;  // seconds without any input while not aiming
  bool _isDead = false;
  WeaponUpgrade weaponUpgrade;
  sf::Ref<sf::SceneObject> carPosition;  // the seat the jump ends on
  bool jumping = false;

  Weapon* weapon() const { return _weapon.Get(); }
  void SetWeapon(Weapon* weapon) { _weapon = weapon; }

  void ChangeAnimationState(AnimType type);
  void ChangeColliderState(bool active);
  // The avatar dies and the level is lost; its weapon stops firing.
  void Dead();
  void JumpCar();
  // Ends aiming and firing at once (the level is over).
  void StopFiring();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void InputCheck();
  void Turn();
  void SetCanAttack(bool canAttack);
  sf::Routine JumpInToCar();

  sf::Ref<Weapon> _weapon;
  sf::Ref<InputPlayer> _input;
  sf::Ref<sf::Collider> _collider;
  sf::Transform* tr = nullptr;
};

}  // namespace stickfall
