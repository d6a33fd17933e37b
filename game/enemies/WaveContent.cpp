// The wave's components as content files name them.
#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyManager.h"

namespace sf {

template <>
void Reflect<stickfall::EnemyController>(Reflector<stickfall::EnemyController>&) {}

template <>
void Reflect<stickfall::EnemyManager>(Reflector<stickfall::EnemyManager>&) {}

}  // namespace sf

namespace stickfall {

void RegisterWaveContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterComponent<EnemyController>("EnemyController");
  ContentTypes::RegisterComponent<EnemyManager>("EnemyManager");
}

}  // namespace stickfall
