/*
 * Deactivates its object on creation when the loaded settings name a release build; without
 * settings the object stays active.
 */
#include "game/framework/DisableOnRelease.h"

#include "engine/core/SceneObject.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsData.h"

namespace stickfall {

void DisableOnRelease::OnCreate() {
  if (SA::Settings != nullptr && SA::Settings->releaseSettings.buildType == BuildType::release) {
    gameObject().SetActive(false);
  }
}

}  // namespace stickfall
