/*
 * Runs a scene's fade by blending the image's colour between two alphas of black, one step per
 * late update. StartFade is static and works on the instance created last; Init sets the end
 * colours and restarts the clock, and OnLateUpdate advances it and finally runs the action.
 */
#include "game/framework/FadeScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsData.h"

namespace stickfall {
namespace {

// Seconds; the fallback covers a fade that starts before the settings exist.
float FadeTime() { return SA::Settings != nullptr ? SA::Settings->otherSettings.fadeTime : 0.375f; }

}  // namespace

// Starting a fade during another one restarts from the full start colour and drops the earlier
// action unrun.
void FadeScript::StartFade(bool fadeToBlack, std::function<void()> then) {
  if (!fadeScript) {
    if (then) then();
    return;
  }
  fadeScript->Init(fadeToBlack);
  fadeScript->action = std::move(then);
}

void FadeScript::OnCreate() {
  // Set before StartFade, which is static and finds its target through this reference.
  fadeScript = this;
  image = GetComponent<sf::Image>();
  StartFade(false, nullptr);
}

void FadeScript::Init(bool fadeToBlack) {
  colorFrom = {0, 0, 0, fadeToBlack ? 0.0f : 1.0f};
  colorTo = {0, 0, 0, fadeToBlack ? 1.0f : 0.0f};
  if (image != nullptr) {
    image->color = colorFrom;
    image->catchesPointer = true;
  }
  time = 0;
  animate = true;
}

void FadeScript::OnLateUpdate() {
  if (!animate) return;
  time += engine().time.unscaledDeltaTime();
  const float fadeTime = FadeTime();
  // At a fade time of 0.375 s, 0.1875 s gives t = 0.5 and so half alpha. A fade time of 0 skips
  // the division and ends the fade on this first update.
  const float t = fadeTime > 0 ? std::clamp(time / fadeTime, 0.0f, 1.0f) : 1.0f;
  if (image != nullptr) image->color = colorFrom + (colorTo - colorFrom) * t;
  if (time < fadeTime) return;
  time = 0;
  animate = false;
  if (image != nullptr) image->catchesPointer = false;
  // A copy: the action may start the next fade, which replaces it.
  if (action) {
    const std::function<void()> finished = action;
    finished();
  }
}

}  // namespace stickfall
