#pragma once

#include <algorithm>
#include <cmath>

namespace stickfall {

// How well the autopilot plays, from one number K from 0 to 1 (normal 0.75, low 0.35): how long
// it takes to react and how far its aim strays. Every figure moves with K in one direction, so a
// lower K is a worse player in every respect.
struct Skill {
  float level = 0.75f;
  int reaction = 10;    // frames before acting on a panel or the board, and the least rest when letting go
  int reaim = 6;        // frames between two looks at the target
  float follow = 0.7f;  // share of the way to its goal the marker is dragged each frame
  float offset = 12;    // pixels: an error kept for the whole time on one target
  float jitter = 5;     // pixels: a fresh error at every look
  int dragFrames = 12;  // frames a piece takes from one cell to another
  int patience = 60;    // frames of fire without a kill before turning to another stickman

  static Skill From(float k) {
    Skill skill;
    k = std::clamp(k, 0.0f, 1.0f);
    const float lack = 1 - k;
    skill.level = k;
    skill.reaction = static_cast<int>(std::lround(4 + 30 * lack));
    skill.reaim = static_cast<int>(std::lround(2 + 16 * lack));
    skill.follow = 0.2f + 0.65f * k;
    skill.offset = 55 * lack;
    skill.jitter = 22 * lack;
    skill.dragFrames = static_cast<int>(std::lround(8 + 16 * lack));
    skill.patience = static_cast<int>(std::lround(45 + 60 * lack));
    return skill;
  }
};

}  // namespace stickfall
