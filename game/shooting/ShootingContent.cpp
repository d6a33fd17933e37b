// The shooting components as content files name them.
#include "engine/anim/Animator.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "game/framework/GameContent.h"
#include "engine/assets/ObjectTemplate.h"
#include "game/shooting/AimManager.h"
#include "game/shooting/DisplayMagazine.h"
#include "game/shooting/ScreenBounds.h"
#include "game/shooting/TargetManager.h"
#include "game/shooting/AmmoStorage.h"
#include "game/shooting/EnemyWeapon.h"
#include "game/shooting/Health.h"
#include "game/shooting/Minigun.h"
#include "game/shooting/Pistol.h"
#include "game/shooting/Projectile.h"
#include "game/shooting/Rifle.h"
#include "game/shooting/Rocket.h"
#include "game/shooting/Trigger.h"
#include "game/shooting/Uzi.h"
#include "game/shooting/InputPlayer.h"
#include "game/shooting/PlayerController.h"

namespace sf {

// C++ wants an explicit specialization declared before any use that would instantiate the general
// template, so this one precedes PlayerController's, and all of them precede the registration at
// the end.
template <>
void Reflect<stickfall::PlayerController::WeaponUpgrade>(
    Reflector<stickfall::PlayerController::WeaponUpgrade>& r) {
  r.Field("weapons", &stickfall::PlayerController::WeaponUpgrade::weapons);
}

template <>
void Reflect<stickfall::PlayerController>(Reflector<stickfall::PlayerController>& r) {
  using P = stickfall::PlayerController;
  // The string is the name content uses and is independent of the member's C++ name. When a member
  // is renamed, keep the string, or content that holds the old name no longer matches.
  r.Field("rotationSpeed", &P::rotationSpeed);
  r.Field("_animator", &P::_animator);
  r.Field("weaponUpgrade", &P::weaponUpgrade);
  r.Field("carPosition", &P::carPosition);
  // Methods are listed by name as well, so that content can refer to them; a method without a line
  // here has no such name.
  r.Method("JumpCar", &P::JumpCar);
  r.Method("Dead", &P::Dead);
  r.Method("StopFiring", &P::StopFiring);
}

using stickfall::ProjectileTypes;

// Pairs each enumerator with its text. The table is written by hand, so a new projectile type
// needs its own pair here as well as its enumerator.
template <>
struct EnumNames<ProjectileTypes> {
  static constexpr std::pair<const char*, ProjectileTypes> values[] = {
      {"Bullet", ProjectileTypes::Bullet}, {"Rocket", ProjectileTypes::Rocket}};
};

// Every weapon shares the base's fields.
template <class W>
void ReflectWeapon(Reflector<W>& r) {
  // The gate fires on strictly more than this value, so at the default 0 a held weapon fires on
  // every frame whose delta time is above zero. For an inherited member, &W::intervalTime is a
  // pointer to a member of the base, so Field has to accept base members.
  r.Field("intervalTime", &W::intervalTime);
  // May stay unset: Fire then launches from the weapon object's own position.
  r.Field("barrelPoint", &W::barrelPoint);
  // For the avatar's guns a value from content lasts only until the avatar's next write, which
  // comes every frame of play.
  r.Field("canAttack", &W::canAttack);
  r.Field("shotSound", &W::shotSound).Tooltip("a cue of the sound bank, Sounds/Sound Bank");
}
// Each concrete gun needs its own specialization, because one written for the base Weapon would
// not be picked for a derived type. The shared helper keeps their field lists identical.
template <> void Reflect<stickfall::Pistol>(Reflector<stickfall::Pistol>& r) { ReflectWeapon(r); }
template <> void Reflect<stickfall::Rifle>(Reflector<stickfall::Rifle>& r) { ReflectWeapon(r); }
template <> void Reflect<stickfall::Uzi>(Reflector<stickfall::Uzi>& r) { ReflectWeapon(r); }
template <> void Reflect<stickfall::Minigun>(Reflector<stickfall::Minigun>& r) { ReflectWeapon(r); }
template <> void Reflect<stickfall::Rocket>(Reflector<stickfall::Rocket>& r) { ReflectWeapon(r); }
// Offers the same four fields as the player's guns; a field for this weapon alone would go after
// the shared call.
template <>
void Reflect<stickfall::EnemyWeapon>(Reflector<stickfall::EnemyWeapon>& r) {
  ReflectWeapon(r);
}

template <>
void Reflect<stickfall::AmmoStorage>(Reflector<stickfall::AmmoStorage>& r) {
  r.Field("prefab", &stickfall::AmmoStorage::prefab);
  // The range runs from 1 to kSupplySize. Its upper end reads the constant, so it follows when the
  // supply size changes.
  r.Field("_reloadBulletCount", &stickfall::AmmoStorage::_reloadBulletCount).Range(1, stickfall::AmmoStorage::kSupplySize);
}

template <>
void Reflect<stickfall::Projectile>(Reflector<stickfall::Projectile>& r) {
  using P = stickfall::Projectile;
  // Only settings are listed. The target position, the moving and flight flags and the closing
  // time belong to a single flight and stay out of content.
  r.Field("myType", &P::myType);
  r.Field("bulletParent", &P::bulletParent);
  r.Field("rocket", &P::rocket);
  r.Field("_damage", &P::_damage);
  // Units per second: at the default 40, a shot that hits nothing covers 200 units in the 5
  // seconds before it closes.
  r.Field("_speed", &P::_speed);
}

template <>
void Reflect<stickfall::Trigger>(Reflector<stickfall::Trigger>& r) {
  // Chooses how many objects one check may report: three when true, one when false. The event and
  // the accept filter are not listed, so they are attached from code.
  r.Field("rocket", &stickfall::Trigger::rocket);
  r.Field("targetLayer", &stickfall::Trigger::targetLayer);
  r.Field("radius", &stickfall::Trigger::radius);
}

template <>
void Reflect<stickfall::Health>(Reflector<stickfall::Health>& r) {
  r.Field("onHit", &stickfall::Health::onHit);
  r.Field("OnDeath", &stickfall::Health::OnDeath);
  r.Method("InitializeHealth", &stickfall::Health::InitializeHealth);
}

// Nothing of InputPlayer is offered to content, and the parameter is unnamed because the body
// doesn't use it. The specialization still gives the type an explicit, empty list.
template <>
void Reflect<stickfall::InputPlayer>(Reflector<stickfall::InputPlayer>&) {}

template <>
void Reflect<stickfall::AimManager>(Reflector<stickfall::AimManager>& r) {
  using A = stickfall::AimManager;
  r.Field("_screenBounds", &A::_screenBounds);
  r.Field("_aimSpeed", &A::_aimSpeed);
  r.Field("hitLayer", &A::hitLayer);
}

template <>
void Reflect<stickfall::ScreenBounds>(Reflector<stickfall::ScreenBounds>& r) {
  // The screen width and height are left out: ReadScreen overwrites them at creation and at start,
  // so a value from content would not last.
  r.Field("onClickAction", &stickfall::ScreenBounds::onClickAction);
}

template <>
void Reflect<stickfall::TargetManager>(Reflector<stickfall::TargetManager>& r) {
  // Scales pointer movement into degrees: at 1, a drag of 10 units adds 10 degrees of yaw, at 0.5
  // only 5. The gathered angles are run-time state and are not listed.
  r.Field("slipFactor", &stickfall::TargetManager::slipFactor);
}

template <>
void Reflect<stickfall::DisplayMagazine>(Reflector<stickfall::DisplayMagazine>& r) {
  using D = stickfall::DisplayMagazine;
  r.Field("magazineCells", &D::magazineCells);
  r.Field("followPlayerWeapon", &D::followPlayerWeapon);
  // The string repeats the member's spelling exactly; correcting one side alone is possible, but
  // changing the string breaks content that uses it.
  r.Method("MagazineDeacrease", &D::MagazineDeacrease);
  r.Method("MagazineRefill", &D::MagazineRefill);
}

}  // namespace sf

namespace stickfall {

// Ties each content name to its component type, and has to run before content using these names is
// loaded. Weapon itself has no entry: it overrides no OnUpdate, so alone it would never reach its
// fire gate. A new shooting component needs both a Reflect specialization above and a line here.
void RegisterShootingContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterComponent<PlayerController>("PlayerController");
  ContentTypes::RegisterComponent<InputPlayer>("InputPlayer");
  ContentTypes::RegisterComponent<AimManager>("AimManager");
  ContentTypes::RegisterComponent<ScreenBounds>("ScreenBounds");
  ContentTypes::RegisterComponent<TargetManager>("TargetManager");
  ContentTypes::RegisterComponent<DisplayMagazine>("DisplayMagazine");
  ContentTypes::RegisterComponent<Pistol>("Pistol");
  ContentTypes::RegisterComponent<Rifle>("Rifle");
  ContentTypes::RegisterComponent<Uzi>("Uzi");
  ContentTypes::RegisterComponent<Minigun>("Minigun");
  ContentTypes::RegisterComponent<Rocket>("Rocket");
  ContentTypes::RegisterComponent<EnemyWeapon>("EnemyWeapon");
  ContentTypes::RegisterComponent<AmmoStorage>("AmmoStorage");
  ContentTypes::RegisterComponent<Projectile>("Projectile");
  ContentTypes::RegisterComponent<Trigger>("Trigger");
  ContentTypes::RegisterComponent<Health>("Health");
}

}  // namespace stickfall
