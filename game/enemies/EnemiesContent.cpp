// The enemy components as content files name them.
#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/DisappearAfter.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/framework/GameContent.h"

namespace sf {

// The quoted names are the keys content files use, so changing one here means changing those files
// too.
template <>
void Reflect<stickfall::StickmanRagdoll>(Reflector<stickfall::StickmanRagdoll>& r) {
  using R = stickfall::StickmanRagdoll;
  r.Field("renderer", &R::renderer);
  r.Field("startMat", &R::startMat);
  r.Field("greyMat", &R::greyMat);
  r.Field("hips", &R::hips);
}

template <>
void Reflect<stickfall::DisappearAfter>(Reflector<stickfall::DisappearAfter>& r) {
  using D = stickfall::DisappearAfter;
  r.Field("runOnEnable", &D::runOnEnable);
  r.Field("delay", &D::delay);
  r.Field("hasRagdoll", &D::hasRagdoll);
  r.Field("shrink", &D::shrink);
  // Has an effect on the automatic start only when shrink is on, hence tied to that field by its
  // content name.
  r.Field("shrinkTime", &D::shrinkTime).HideUnless("shrink");
  r.Field("pivot", &D::pivot);
}

}  // namespace sf

namespace stickfall {

// Each family of enemies registers its own types.
void RegisterWaveContent();
// Declared here rather than through headers; the definitions must keep this exact signature and
// namespace, or the program will not link.
void RegisterBossContent();
void RegisterLargeMonsterContent();

// A component type left out of these calls is not registered by this function, so a new one needs
// its own line here or in its family's function.
void RegisterEnemiesContent() {
  using sf::ContentTypes;
  RegisterWaveContent();
  RegisterBossContent();
  RegisterLargeMonsterContent();
  ContentTypes::RegisterComponent<StickmanRagdoll>("StickmanRagdoll");
  ContentTypes::RegisterComponent<DisappearAfter>("DisappearAfter");
}

}  // namespace stickfall
