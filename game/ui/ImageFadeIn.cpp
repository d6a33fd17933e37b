/*
 * Blends an image's colour from transparent black to the colour it had at creation, one step per
 * late update. Enabling starts the blend, and disabling blanks the image and rewinds the clock, so
 * the next enabling starts from zero.
 */
#include "game/ui/ImageFadeIn.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsData.h"

namespace stickfall {

float ImageFadeIn::FadeTime() {
  return SA::Settings != nullptr ? SA::Settings->otherSettings.imageFadeInTime : 0.25f;
}

void ImageFadeIn::OnCreate() {
  _image = GetComponent<sf::Image>();
  if (_image) _imageColor = _image->color;
  _startColor = {0, 0, 0, 0};
}

void ImageFadeIn::OnEnable() {
  if (_image) _image->color = _startColor;
  _animate = true;
}

void ImageFadeIn::OnDisable() {
  if (_image) _image->color = _startColor;
  _time = 0;
}

void ImageFadeIn::OnLateUpdate() {
  if (!_animate) return;
  _time += engine().time.unscaledDeltaTime();
  const float fadeTime = FadeTime();
  // A fade time of zero or less goes straight to the full colour, which also avoids dividing by
  // zero.
  const float t = fadeTime > 0 ? std::clamp(_time / fadeTime, 0.0f, 1.0f) : 1.0f;
  if (_image) _image->color = _startColor + (_imageColor - _startColor) * t;
  if (_time > fadeTime) _animate = false;
}

}  // namespace stickfall
