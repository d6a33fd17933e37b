// The large monsters' components as content files name them.
#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/Godzilla.h"
#include "game/enemies/Huggy.h"
#include "game/enemies/Spider.h"
#include "game/enemies/StickmanHolder.h"

namespace sf {

template <>
void Reflect<stickfall::Spider>(Reflector<stickfall::Spider>&) {}
template <>
void Reflect<stickfall::Huggy>(Reflector<stickfall::Huggy>&) {}
template <>
void Reflect<stickfall::Godzilla>(Reflector<stickfall::Godzilla>&) {}
template <>
void Reflect<stickfall::BodyPart>(Reflector<stickfall::BodyPart>&) {}
template <>
void Reflect<stickfall::StickmanHolder>(Reflector<stickfall::StickmanHolder>&) {}

}  // namespace sf

namespace stickfall {

void RegisterLargeMonsterContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterComponent<Spider>("Spider");
  ContentTypes::RegisterComponent<Huggy>("Huggy");
  ContentTypes::RegisterComponent<Godzilla>("Godzilla");
  ContentTypes::RegisterComponent<BodyPart>("BodyPart");
  ContentTypes::RegisterComponent<StickmanHolder>("StickmanHolder");
}

}  // namespace stickfall
