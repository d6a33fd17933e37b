#pragma once

#include <algorithm>
#include <cmath>

namespace stickfall {

// How well the autopilot plays, from one number K from 0 to 1 (normal 0.75, low 0.35): how long
// it takes to react and how far its aim strays. Each figure is set at K = 0, 0.35, 0.75 and 1 and
// runs straight between them, every one in the same direction, so a lower K is a worse player in
// every respect; below the normal player the figures worsen faster, as a weak player's do.
// Pixel errors are for a screen 1920 pixels tall and scale with the screen (`Scaled`), so the
// window's smaller screen plays as well as the headless one.
struct Skill {
  float level = 0.75f;
  int reaction = 12;    // frames before acting on a panel or the board, and the least rest when letting go
  int reaim = 6;        // frames between two looks at the target
  float follow = 0.69f; // share of the way to its goal the marker is dragged each frame
  float offset = 14;    // pixels: an error kept for the whole time on one target
  float jitter = 6;     // pixels: a fresh error at every look
  int dragFrames = 12;  // frames a piece takes from one cell to another
  int patience = 60;    // frames of fire without a kill before turning to another stickman

  static constexpr float kReferenceHeight = 1920;

  // The figure at K from its values at K = 0, 0.35, 0.75 and 1.
  static float Between(float k, float at0, float at35, float at75, float at1) {
    if (k <= 0.35f) return at0 + (at35 - at0) * (k / 0.35f);
    if (k <= 0.75f) return at35 + (at75 - at35) * ((k - 0.35f) / 0.4f);
    return at75 + (at1 - at75) * ((k - 0.75f) / 0.25f);
  }

  static Skill From(float k) {
    Skill skill;
    k = std::clamp(k, 0.0f, 1.0f);
    const auto frames = [k](float at0, float at35, float at75, float at1) {
      return static_cast<int>(std::lround(Between(k, at0, at35, at75, at1)));
    };
    skill.level = k;
    skill.reaction = frames(60, 36, 12, 4);
    skill.reaim = frames(24, 16, 6, 2);
    skill.follow = Between(k, 0.2f, 0.35f, 0.69f, 0.85f);
    skill.offset = Between(k, 100, 60, 14, 0);
    skill.jitter = Between(k, 40, 24, 6, 0);
    skill.dragFrames = frames(24, 20, 12, 8);
    skill.patience = frames(105, 90, 60, 45);
    return skill;
  }

  // The pixel errors for a screen `height` pixels tall.
  Skill Scaled(float height) const {
    Skill scaled = *this;
    const float share = height > 0 ? height / kReferenceHeight : 1;
    scaled.offset *= share;
    scaled.jitter *= share;
    return scaled;
  }
};

}  // namespace stickfall
