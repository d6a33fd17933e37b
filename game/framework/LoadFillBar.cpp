/*
 * Takes a load hold at its start, fills an image over time and gives the hold back when the image
 * is full. A short timer reads the loading style first; OnLateUpdate then does the filling and
 * ends in FillFinished.
 */
#include "game/framework/LoadFillBar.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/framework/LoadScript.h"
#include "game/framework/SA.h"

namespace stickfall {

void LoadFillBar::OnCreate() {
  loadFillBar = this;
  if (!fillImage) {
    sf::Log::Error("SA: Set fillImage in Load Scene.");
    SetEnabled(false);
    return;
  }
  fillImage->fillAmount = 0;
}

void LoadFillBar::OnStart() {
  LoadScript::AddLoadOperation(true, "Fill Bar");
  // The timer holds a Ref because the bar may be gone when it fires.
  StartRoutine(SA::Timer(0.1f, [ref = sf::Ref<LoadFillBar>(this)] {
    if (!ref) return;
    const SettingsData::LoadSettings& load = SA::Settings->loadSettings;
    if (load.loadingStyle == LoadingStyle::loadingScreen) {
      ref->startFill = true;
      ref->loadType = load.loadingType;
    } else {
      ref->FillFinished();
    }
  }));
}

void LoadFillBar::OnLateUpdate() {
  if (!startFill || !fillImage) return;
  // In async mode the clock stands still until the load reports full progress.
  if (loadType == LoadingType::async && LoadScript::loadProgress != 1.0f) return;
  time += engine().time.unscaledDeltaTime();
  // One second after the start, at full progress, the bar stands at 0.5; the clamp makes the end
  // exactly 1, which the test below relies on.
  fillImage->fillAmount = std::clamp(0.5f * time * time * time, 0.0f, 1.0f) * LoadScript::loadProgress;
  if (fillImage->fillAmount != 1.0f) return;
  if (loadType == LoadingType::async) sf::Log::Info("LoadBarFinished()");
  FillFinished();
}

void LoadFillBar::FillFinished() {
  if (onetime) return;
  // If this was the last hold, the loadEnd handlers run inside this call.
  LoadScript::AddLoadOperation(false, "Fill Bar");
  startFill = false;
  SetEnabled(false);
}

}  // namespace stickfall
