// The world's components as content files name them.
#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflect.h"
#include "game/framework/GameContent.h"
#include "game/world/CurveManager.h"
#include "game/world/DamageIndicator.h"
#include "game/world/DamageIndicatorExample.h"
#include "game/world/DamageTextScript.h"
#include "game/world/ParticleManager.h"
#include "game/world/AnimEvent.h"
#include "game/world/BoundSizeToScaleSize.h"
#include "game/world/CameraShake.h"
#include "game/world/EnviorementManager.h"
#include "game/world/FOVScaler.h"
#include "game/world/InfinityEnviorement.h"
#include "game/world/PlatformMover.h"
#include "game/world/PopUpScript.h"
#include "game/world/SetMesh.h"
#include "game/world/SetPosition.h"
#include "game/world/TurnGlow.h"
#include "game/world/WaterCamera.h"

namespace sf {

using stickfall::DamageIndicator;
using stickfall::ParticleManager;

// Ties each particle type to its text. The pairs are written by hand, so a new enumerator needs
// its own pair here, besides a higher kParticleTypeCount.
template <>
struct EnumNames<ParticleManager::ParticleType> {
  using T = ParticleManager::ParticleType;
  static constexpr std::pair<const char*, T> values[] = {{"weaponFire", T::weaponFire},
                                                         {"monsterHit", T::monsterHit},
                                                         {"mergeParticle", T::mergeParticle},
                                                         {"RocketParticle", T::RocketParticle}};
};

// The same pairing for the indicator's colours, used by the colorType field registered further
// down.
template <>
struct EnumNames<DamageIndicator::ColorType> {
  using T = DamageIndicator::ColorType;
  static constexpr std::pair<const char*, T> values[] = {
      {"White", T::White}, {"Red", T::Red},   {"Orange", T::Orange}, {"Yellow", T::Yellow},
      {"Green", T::Green}, {"Blue", T::Blue}, {"Purple", T::Purple}};
};

// Registers only what an author sets for a pool. The copies and the index of the next one are left
// out, because they are running state that belongs to the live pool.
template <>
void Reflect<ParticleManager::ParticleClass>(Reflector<ParticleManager::ParticleClass>& r) {
  using P = ParticleManager::ParticleClass;
  r.Field("name", &P::name);
  r.Field("particleType", &P::particleType);
  r.Field("particlePrefab", &P::particlePrefab);
  // Zero is allowed: such an entry has no copies and plays nothing.
  r.Field("poolCount", &P::poolCount).Range(0, 1000);
}

// Exposes just the list; each element is described by the ParticleClass specialisation above. The
// shared instance reference and the mask of types already logged stay out, being run-time state.
template <>
void Reflect<ParticleManager>(Reflector<ParticleManager>& r) {
  r.Field("particleClasses", &ParticleManager::particleClasses);
}

// Describes one element of the indicator's colors list. The color member goes through Color where
// the other two go through Field.
template <>
void Reflect<DamageIndicator::ColorClass>(Reflector<DamageIndicator::ColorClass>& r) {
  using C = DamageIndicator::ColorClass;
  r.Field("n", &C::n);
  r.Field("colorType", &C::colorType);
  r.Color("color", &C::color);
}

template <>
void Reflect<DamageIndicator>(Reflector<DamageIndicator>& r) {
  // The lower bound is 1 here, unlike the particle pools, whose count may be 0.
  r.Field("count", &DamageIndicator::count).Range(1, 1000);
  r.Field("prefText", &DamageIndicator::prefText);
  r.Field("speed", &DamageIndicator::speed);
  r.Field("moveCurve", &DamageIndicator::moveCurve);
  r.Field("scaleCurve", &DamageIndicator::scaleCurve);
  r.Field("colors", &DamageIndicator::colors);
}

// An empty body registers no fields, so this component is known to content by its name alone. The
// parameter is unnamed because nothing uses it.
template <>
void Reflect<stickfall::DamageTextScript>(Reflector<stickfall::DamageTextScript>&) {}

// Both members are plain fields with no range given here.
template <>
void Reflect<stickfall::DamageIndicatorExample>(Reflector<stickfall::DamageIndicatorExample>& r) {
  r.Field("world", &stickfall::DamageIndicatorExample::world);
  r.Field("seconds", &stickfall::DamageIndicatorExample::seconds);
}

// Registers no fields either; the empty specialisation is still what this type's reflection
// resolves to.
template <>
void Reflect<stickfall::CurveManager>(Reflector<stickfall::CurveManager>&) {}

// Only spawnCount carries a range, 1 to 100. The speed, start index and platform list are
// registered without limits at this point.
template <>
void Reflect<stickfall::InfinityEnviorement>(Reflector<stickfall::InfinityEnviorement>& r) {
  using I = stickfall::InfinityEnviorement;
  r.Field("moveSpeed", &I::moveSpeed);
  r.Field("spawnCount", &I::spawnCount).Range(1, 100);
  r.Field("startIndex", &I::startIndex);
  r.Field("platformPrefs", &I::platformPrefs);
}

// The per-frame step _deltaZ is left out, since each moving update computes it anew. A platform
// whose content leaves move unset starts with the default, false, and stands still until something
// sets it.
template <>
void Reflect<stickfall::PlatformMover>(Reflector<stickfall::PlatformMover>& r) {
  r.Field("parentPoint", &stickfall::PlatformMover::parentPoint);
  r.Field("move", &stickfall::PlatformMover::move);
}

// The platform list and the speed are the whole of what this component registers.
template <>
void Reflect<stickfall::EnviorementManager>(Reflector<stickfall::EnviorementManager>& r) {
  r.Field("platformList", &stickfall::EnviorementManager::platformList);
  r.Field("speed", &stickfall::EnviorementManager::speed);
}

// startScale and targetScale are public but not registered: CaptureScales overwrites both from the
// object's own scale, so values given in content would be lost.
template <>
void Reflect<stickfall::PopUpScript>(Reflector<stickfall::PopUpScript>& r) {
  using P = stickfall::PopUpScript;
  r.Field("scalingSpeed", &P::scalingSpeed);
  r.Field("maxScaleFactor", &P::maxScaleFactor);
  // Registers Play by name alongside the fields, as a method rather than a value.
  r.Method("Play", &P::Play);
}

// Speed is the one setting. The cached transform is taken at creation and the angle starts from 0,
// so neither belongs in content.
template <>
void Reflect<stickfall::TurnGlow>(Reflector<stickfall::TurnGlow>& r) {
  r.Field("turnSpeed", &stickfall::TurnGlow::turnSpeed);
}

// All three settings are registered under their member names, without ranges.
template <>
void Reflect<stickfall::FOVScaler>(Reflector<stickfall::FOVScaler>& r) {
  using F = stickfall::FOVScaler;
  r.Field("isVirtualCamera", &F::isVirtualCamera);
  r.Field("updateInEditor", &F::updateInEditor);
  r.Field("defaultFOV", &F::defaultFOV);
}

// An unset target is allowed: OnStart then returns early and leaves the object where it is.
template <>
void Reflect<stickfall::SetPosition>(Reflector<stickfall::SetPosition>& r) {
  r.Field("targetTransform", &stickfall::SetPosition::targetTransform);
}

// Texts for the size type, needed by the field registered under "_type" just below.
template <>
struct EnumNames<stickfall::BoundSizeToScaleSize::Type> {
  using T = stickfall::BoundSizeToScaleSize::Type;
  static constexpr std::pair<const char*, T> values[] = {{"type1", T::type1}, {"type2", T::type2}};
};

template <>
void Reflect<stickfall::BoundSizeToScaleSize>(Reflector<stickfall::BoundSizeToScaleSize>& r) {
  using B = stickfall::BoundSizeToScaleSize;
  // The text and the member differ: content says "_type", the code says _sizeType. Renaming the
  // member leaves content alone, while changing the text would stop matching it.
  r.Field("_type", &B::_sizeType);
  r.Field("refBoundArea", &B::refBoundArea);
}

// Nothing to set: OnCreate adds the same two depth flags for every camera that has this component.
template <>
void Reflect<stickfall::WaterCamera>(Reflector<stickfall::WaterCamera>&) {}

// Registers one field and one method; the text "AnimFunction" is the name the method is known by.
template <>
void Reflect<stickfall::AnimEvent>(Reflector<stickfall::AnimEvent>& r) {
  r.Field("test", &stickfall::AnimEvent::test);
  r.Method("AnimFunction", &stickfall::AnimEvent::AnimFunction);
}

// Has no fields, only the method, so the mesh assignment can be reached by name.
template <>
void Reflect<stickfall::SetMesh>(Reflector<stickfall::SetMesh>& r) {
  r.Method("Test", &stickfall::SetMesh::Test);
}

// Registers no fields, like the other empty bodies above.
template <>
void Reflect<stickfall::CameraShake>(Reflector<stickfall::CameraShake>&) {}

}  // namespace sf

namespace stickfall {

// Gives each component type the name content uses for it. C++ wants an explicit specialisation
// declared before any use that would instantiate the template, so keep a new component's Reflect
// above this function and add its line here.
void RegisterWorldContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterComponent<ParticleManager>("ParticleManager");
  ContentTypes::RegisterComponent<DamageIndicator>("DamageIndicator");
  ContentTypes::RegisterComponent<DamageTextScript>("DamageTextScript");
  ContentTypes::RegisterComponent<DamageIndicatorExample>("DamageIndicatorExample");
  ContentTypes::RegisterComponent<CurveManager>("CurveManager");
  // The spelling is part of the name: content has to match this text exactly, so correcting it
  // here alone would break the match.
  ContentTypes::RegisterComponent<InfinityEnviorement>("InfinityEnviorement");
  ContentTypes::RegisterComponent<PlatformMover>("PlatformMover");
  ContentTypes::RegisterComponent<EnviorementManager>("EnviorementManager");
  ContentTypes::RegisterComponent<PopUpScript>("PopUpScript");
  ContentTypes::RegisterComponent<TurnGlow>("TurnGlow");
  ContentTypes::RegisterComponent<FOVScaler>("FOVScaler");
  ContentTypes::RegisterComponent<SetPosition>("SetPosition");
  ContentTypes::RegisterComponent<BoundSizeToScaleSize>("BoundSizeToScaleSize");
  ContentTypes::RegisterComponent<WaterCamera>("WaterCamera");
  ContentTypes::RegisterComponent<AnimEvent>("AnimEvent");
  ContentTypes::RegisterComponent<SetMesh>("SetMesh");
  ContentTypes::RegisterComponent<CameraShake>("CameraShake");
}

}  // namespace stickfall
