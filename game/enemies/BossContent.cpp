// The junior and big bosses' components, and their runners', as content files name them.
#include "engine/anim/Animator.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/BodyPartJunior.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanEnemy.h"
#include "game/shooting/Trigger.h"

namespace sf {

// Each Reflect function ties a name used in content to a member. The strings are what content
// depends on: a member can be renamed freely in code as long as its string stays the same.
template <>
void Reflect<stickfall::JuniorBoss>(Reflector<stickfall::JuniorBoss>& r) {
  using J = stickfall::JuniorBoss;
  // An index into the game manager's six monster materials.
  r.Field("myColor", &J::myColor).Range(0, 5);
  r.Field("stickmanHolders", &J::stickmanHolders);
  r.Field("animator", &J::animator);
  r.Field("trigger", &J::trigger);
  r.Field("aliveMaterial", &J::aliveMaterial);
  r.Field("greyMat", &J::greyMat);
  r.Field("ragdollPref", &J::ragdollPref);
  r.Field("prefStickman", &J::prefStickman);
  r.Field("startPos", &J::startPos);
  r.Method("HighlightActive", &J::HighlightActive);
}

// activeStickmanList is left out because it is state of play, not content. OnCreate only reserves
// room for it.
template <>
void Reflect<stickfall::BigBoss>(Reflector<stickfall::BigBoss>& r) {
  using B = stickfall::BigBoss;
  r.Field("isRed", &B::isRed);
  r.Field("stickmanHolders", &B::stickmanHolders);
  r.Field("animator", &B::animator);
  r.Field("trigger", &B::trigger);
  r.Field("aliveMaterial", &B::aliveMaterial);
  r.Field("ragdollPref", &B::ragdollPref);
  r.Field("prefStickman", &B::prefStickman);
  r.Field("startPos", &B::startPos);
  // The big boss's version does nothing, but listing it lets content name the same method on
  // either kind of boss.
  r.Method("HighlightActive", &B::HighlightActive);
}

template <>
void Reflect<stickfall::BodyPartJunior>(Reflector<stickfall::BodyPartJunior>& r) {
  using P = stickfall::BodyPartJunior;
  // Content gives the part by name, such as leftLeg, through the EnumNames table in BodyPart.h.
  r.Field("myPartType", &P::myPartType);
  // stickmanList is not offered to content: Init clears it and rebuilds it from the subtree and
  // this list, so a value set there would be lost.
  r.Field("additionalList", &P::additionalList);
}

template <>
void Reflect<stickfall::JuniorStickmanHolder>(Reflector<stickfall::JuniorStickmanHolder>& r) {
  using H = stickfall::JuniorStickmanHolder;
  // The holder's link to its big boss is not listed, since BigBoss sets it in code.
  r.Field("deadMat", &H::deadMat);
}

template <>
void Reflect<stickfall::StickmanEnemy>(Reflector<stickfall::StickmanEnemy>& r) {
  using S = stickfall::StickmanEnemy;
  r.Field("_animator", &S::_animator);
  r.Field("rnd", &S::rnd);
  r.Field("greyMat", &S::greyMat);
  r.Method("Dead", &S::Dead);
}

}  // namespace sf

namespace stickfall {

// Must run before content that uses these components is loaded. A new boss component needs a line
// here as well as its Reflect function above.
void RegisterBossContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterComponent<JuniorBoss>("JuniorBoss");
  ContentTypes::RegisterComponent<BigBoss>("BigBoss");
  ContentTypes::RegisterComponent<BodyPartJunior>("BodyPartJunior");
  ContentTypes::RegisterComponent<JuniorStickmanHolder>("JuniorStickmanHolder");
  ContentTypes::RegisterComponent<StickmanEnemy>("StickmanEnemy");
}

}  // namespace stickfall
