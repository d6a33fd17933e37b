// The junior and big bosses' components, and their runners', as content files name them.
#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/BodyPartJunior.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanEnemy.h"

namespace sf {

template <>
void Reflect<stickfall::JuniorBoss>(Reflector<stickfall::JuniorBoss>&) {}
template <>
void Reflect<stickfall::BigBoss>(Reflector<stickfall::BigBoss>&) {}
template <>
void Reflect<stickfall::BodyPartJunior>(Reflector<stickfall::BodyPartJunior>&) {}
template <>
void Reflect<stickfall::JuniorStickmanHolder>(Reflector<stickfall::JuniorStickmanHolder>&) {}
template <>
void Reflect<stickfall::StickmanEnemy>(Reflector<stickfall::StickmanEnemy>&) {}

}  // namespace sf

namespace stickfall {

void RegisterBossContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterComponent<JuniorBoss>("JuniorBoss");
  ContentTypes::RegisterComponent<BigBoss>("BigBoss");
  ContentTypes::RegisterComponent<BodyPartJunior>("BodyPartJunior");
  ContentTypes::RegisterComponent<JuniorStickmanHolder>("JuniorStickmanHolder");
  ContentTypes::RegisterComponent<StickmanEnemy>("StickmanEnemy");
}

}  // namespace stickfall
