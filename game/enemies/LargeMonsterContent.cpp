// The large monsters' components as content files name them.
#include "engine/anim/Animator.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflect.h"
#include "engine/render/Material.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/Godzilla.h"
#include "game/enemies/Huggy.h"
#include "game/enemies/Spider.h"
#include "game/enemies/StickmanHolder.h"

namespace {

// The three kinds share every field: they differ only in how they take their wounds.
template <typename Kind>
void ReflectMonster(sf::Reflector<Kind>& r) {
  r.Field("aliveMat", &Kind::aliveMat);
  r.Field("deadMat", &Kind::deadMat);
  r.Field("prefRagdollStickman", &Kind::prefRagdollStickman);
  r.Field("animator", &Kind::animator);
}

}  // namespace

namespace sf {

template <>
void Reflect<stickfall::Spider>(Reflector<stickfall::Spider>& r) {
  ReflectMonster(r);
}
template <>
void Reflect<stickfall::Huggy>(Reflector<stickfall::Huggy>& r) {
  ReflectMonster(r);
}
template <>
void Reflect<stickfall::Godzilla>(Reflector<stickfall::Godzilla>& r) {
  ReflectMonster(r);
}
template <>
void Reflect<stickfall::BodyPart>(Reflector<stickfall::BodyPart>& r) {
  r.Field("additionalList", &stickfall::BodyPart::additionalList);
  r.Field("myPartType", &stickfall::BodyPart::myPartType);
}
// Everything a holder has is found or made when it starts; content gives it nothing.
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
