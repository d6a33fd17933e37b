/*
 * Animates an object's scale and the alpha of the graphics on it and below it, from one clock.
 * OnCreate records the resting scale once, while OnEnable records the colours each time and shows
 * the first step at once, so nothing flashes at full size. OnLateUpdate advances the clock until
 * Finish restores the exact scale and colours.
 */
#include "game/ui/PopIn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace stickfall {
namespace {

// Overshoots to about 1.1 near the end and settles at 1.
float EaseOutBack(float t) {
  // At t = 0 this gives 0 and at t = 1 it gives 1; the peak lies near t = 0.58. With fromScale 0.6
  // the object reaches about 0.6 + 0.4 * 1.1 = 1.04 of its size.
  constexpr float c = 1.70158f;
  const float u = t - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

void Collect(sf::Transform& transform, std::vector<sf::Ref<sf::Graphic>>& out) {
  if (auto* graphic = transform.gameObject().GetComponent<sf::Graphic>()) out.emplace_back(graphic);
  for (size_t i = 0; i < transform.childCount(); ++i) Collect(*transform.GetChild(i), out);
}

}  // namespace

void PopIn::OnCreate() { _scale = transform().localScale(); }

void PopIn::OnEnable() {
  // The graphics are gathered each time: a panel's contents may change while it is hidden.
  std::vector<sf::Ref<sf::Graphic>> found;
  Collect(transform(), found);
  _graphics.clear();
  for (const sf::Ref<sf::Graphic>& graphic : found) _graphics.push_back({graphic, graphic->color});
  _time = 0;
  _animating = true;
  Apply(0);
}

void PopIn::OnDisable() {
  // Without this, the next OnEnable would record the half-faded colours as the graphics' own.
  if (_animating) Finish();
}

void PopIn::OnLateUpdate() {
  if (!_animating) return;
  _time += engine().time.unscaledDeltaTime();
  const float t = duration > 0 ? (_time - delay) / duration : 1.0f;
  if (t >= 1.0f) {
    Finish();
    return;
  }
  // During the delay t is negative; holding it at 0 keeps the graphics transparent.
  Apply(std::max(t, 0.0f));
}

void PopIn::Apply(float t) {
  const float scale = fromScale + (1.0f - fromScale) * EaseOutBack(t);
  transform().SetLocalScale(_scale * scale);
  const float alpha = std::clamp(t * 2.0f, 0.0f, 1.0f);  // opaque by half way
  for (const Faded& faded : _graphics) {
    if (sf::Graphic* graphic = faded.graphic.Get()) graphic->color.a = faded.color.a * alpha;
  }
}

void PopIn::Finish() {
  _animating = false;
  transform().SetLocalScale(_scale);
  for (const Faded& faded : _graphics) {
    if (sf::Graphic* graphic = faded.graphic.Get()) graphic->color = faded.color;
  }
}

}  // namespace stickfall
