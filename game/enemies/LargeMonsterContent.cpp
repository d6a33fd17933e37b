// The large monsters' components as content files name them.
#include "engine/anim/Animator.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflect.h"
#include "engine/render/Material.h"
#include "game/enemies/BodyPart.h"
#include "game/enemies/Godzilla.h"
#include "game/enemies/Huggy.h"
#include "game/enemies/LargeMonsterPose.h"
#include "game/enemies/Spider.h"
#include "game/enemies/StickmanHolder.h"

namespace {

// The three kinds share every field: they differ only in how they take their wounds.
template <typename Kind>
void ReflectMonster(sf::Reflector<Kind>& r) {
  // Spider gets these from BossManager: a member pointer through &Kind:: reaches inherited fields
  // too, and a kind that lacks one of the four does not compile.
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
// Swing is no component and so is not registered below; it describes the elements of
// LargeMonsterPose's swings. An explicit specialisation must be declared before anything
// instantiates it, so it belongs above the pose's.
template <>
void Reflect<stickfall::LargeMonsterPose::Swing>(Reflector<stickfall::LargeMonsterPose::Swing>& r) {
  using S = stickfall::LargeMonsterPose::Swing;
  r.Field("bone", &S::bone);
  r.Field("axis", &S::axis);
  r.Field("walk", &S::walk).Range(-90, 90);
  // A share of the walking cycle: the pose's sine peaks at a quarter turn, so phase 0.5 puts the
  // bone furthest forward at cycle 0.5, where 0.5 - 0.5 + 0.25 = 0.25.
  r.Field("phase", &S::phase).Range(0, 1);
  // The pose reads just the sign: a left limp stiffens bones above 0, a right limp those below,
  // and 0 keeps its full walk in both.
  r.Field("side", &S::side).Range(-1, 1);
  r.Field("downAxis", &S::downAxis);
  r.Field("down", &S::down).Range(-180, 180);
}
template <>
void Reflect<stickfall::LargeMonsterPose>(Reflector<stickfall::LargeMonsterPose>& r) {
  using P = stickfall::LargeMonsterPose;
  r.Field("animator", &P::animator);
  r.Field("pelvis", &P::pelvis);
  r.Field("downDrop", &P::downDrop);
  r.Field("swings", &P::swings);
}
// Everything a holder has is found or made when it starts; content gives it nothing.
template <>
void Reflect<stickfall::StickmanHolder>(Reflector<stickfall::StickmanHolder>&) {}

}  // namespace sf

namespace stickfall {

// The strings are the names content uses, so changing one cuts off the files that still use the
// old name.
void RegisterLargeMonsterContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterComponent<Spider>("Spider");
  ContentTypes::RegisterComponent<Huggy>("Huggy");
  ContentTypes::RegisterComponent<Godzilla>("Godzilla");
  ContentTypes::RegisterComponent<BodyPart>("BodyPart");
  ContentTypes::RegisterComponent<StickmanHolder>("StickmanHolder");
  ContentTypes::RegisterComponent<LargeMonsterPose>("LargeMonsterPose");
}

}  // namespace stickfall
