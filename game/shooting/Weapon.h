#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class SceneObject;
class Transform;
}  // namespace sf

namespace stickfall {

class AmmoStorage;

// A gun on one of the avatar's weapon objects. Each frame the concrete weapon picks its target and
// calls AttackRoutine, which fires once the held time exceeds intervalTime. Only the active weapon
// object's weapon runs, so switching weapon objects switches guns.
class Weapon : public sf::Component {
 public:
  float intervalTime = 0;                // seconds that must be exceeded between two shots
  sf::Ref<sf::SceneObject> barrelPoint;  // where projectiles start and the flash plays
  bool canAttack = false;                // written by the avatar every frame of play
  std::string shotSound;                 // the sound cue of a shot (content names it per weapon)

  float elapsedTime() const { return _elapsedTime; }
  AmmoStorage* ammoStorage() const;

  void OnCreate() override;

 protected:
  // The fire gate: counts held time and fires when it exceeds intervalTime. The excess is
  // dropped, so a shot comes on the first frame past the interval, never two in one frame.
  void AttackRoutine(const glm::vec3& targetPos, bool isRocket);
  void Fire(const glm::vec3& targetPos, bool isRocket);

  sf::Transform* tr = nullptr;

 private:
  sf::Ref<sf::Component> _ammoStorage;  // the AmmoStorage on the same object
  float _elapsedTime = 0;
};

}  // namespace stickfall
