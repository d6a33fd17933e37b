#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class ObjectTemplate;
class SceneObject;
}  // namespace sf

namespace stickfall {

// A plain timed spawner: every spawnTime seconds, one enemy from its template two units in front
// of bossController, at a random x. No shipped level uses it: each spawn is a new object made
// during play, which the wave's levels avoid by building every monster before the ride.
class EnemyManager : public sf::Component {
 public:
  static constexpr float kHalfWidth = 3.5f;
  static constexpr float kAhead = 2;

  sf::Ref<sf::SceneObject> bossController;  // spawns are placed by its position
  sf::ObjectTemplate* enemyPref = nullptr;
  float spawnTime = 10;

  float t() const { return _t; }

  void OnUpdate() override;

 private:
  float _t = 0;
};

}  // namespace stickfall
