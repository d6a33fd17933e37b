#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class ObjectTemplate;
class SceneObject;
}  // namespace sf

namespace stickfall {

// A plain timed spawner: every spawnTime seconds, one enemy from its template two units in front
// of bossController, at a random x.
class EnemyManager : public sf::Component {
 public:
  sf::Ref<sf::SceneObject> bossController;  // spawns are placed by its position
  sf::ObjectTemplate* enemyPref = nullptr;
  float spawnTime = 10;

  void OnUpdate() override;

 private:
  float _t = 0;
};

}  // namespace stickfall
