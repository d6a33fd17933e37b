#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace sf {
class SceneObject;
class Transform;
}  // namespace sf

namespace stickfall {

class AmmoStorage;
class Trigger;

enum class ProjectileTypes { Bullet = 0, Rocket = 1 };

// A bullet or rocket from a weapon's storage. Launched, it flies straight at constant speed and
// checks its trigger every physics step; the first hit, or 5 seconds, switches it off and hands it
// back to its storage. Its trigger is checked along the whole path of a step, not only where the
// step ends, so a fast projectile cannot fly through a thin target.
class Projectile : public sf::Component {
 public:
  ProjectileTypes myType = ProjectileTypes::Bullet;
  sf::Ref<sf::SceneObject> bulletParent;  // the bullet model
  sf::Ref<sf::SceneObject> rocket;        // the rocket model
  int _damage = 1;
  float _speed = 40;

  // The point it flies towards: the unit direction from the start to the target, scaled to 500
  // and taken from the world origin (not from the start point).
  glm::vec3 targetPosition{0};
  bool isMoving() const { return _isMove; }
  bool inFlight() const { return _inFlight; }

  void Launch(const glm::vec3& startPoint, const glm::vec3& targetPoint, bool isRocket);
  void Hit(sf::SceneObject& obj);
  void CheckType(bool isRocket) {
    myType = isRocket ? ProjectileTypes::Rocket : ProjectileTypes::Bullet;
  }
  // Switches the projectile off; the first close after a launch returns it to its storage.
  void CloseTheProjectile();

  // The storage that spawned it, which takes it back when it is switched off.
  void SetStorage(AmmoStorage* storage);

  void OnCreate() override;
  void OnPhysicsStep() override { Movement(); }
  void OnUpdate() override;

 private:
  glm::vec3 CalculateNewTargetPosition(const glm::vec3& targetPoint) const;
  void ActivateModel();
  void Movement();
  // Checks the trigger at the places between this step's two ends, in path order.
  void Sweep(const glm::vec3& from, const glm::vec3& to);
  // The delayed close: 5 seconds of game time after the launch, the projectile switches off. A
  // deadline read every frame rather than a routine, so a shot never takes a routine frame: with
  // 500 in flight, steady fire kept finding the shared frame pool empty.
  void DelayCloseTheProjectile();

  bool _isMove = false;
  bool _inFlight = false;
  sf::Ticks _closeAt = 0;  // game time of the delayed close
  sf::Transform* tr = nullptr;
  sf::Ref<Trigger> _trigger;
  sf::Ref<AmmoStorage> _storage;
};

}  // namespace stickfall
