#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "app/render/GlProgram.h"
#include "engine/render/Bounds.h"

namespace sf {
struct Frustum;
}

namespace stickfall {

// How the soft shadows under figures and props look. The world's walkable ground is the plane
// y = groundHeight (the platforms' tops); shadows lie on it.
struct ShadowSettings {
  bool enabled = true;
  float groundHeight = 0.0f;
  // A box whose bottom is this high above the ground casts nothing; below, the disc darkens
  // linearly down to full `strength` on the ground.
  float fadeHeight = 2.5f;
  float strength = 0.55f;  // how dark the centre of a disc on the ground is, 0..1
  glm::vec3 tint{0.52f, 0.5f, 0.62f};  // the ground's colour times this at full darkness
  // The disc's half-sizes are the box's footprint times `spread` plus `margin`: it reaches out
  // past the thing's sides, where the camera sees it (under a crate it would be hidden).
  float spread = 1.4f;
  float margin = 0.2f;
  // Boxes wider than this (the ground, buildings, canyon walls) or flatter than `minThickness`
  // (lane marks, waves, the board's cells) cast nothing: a blob under them would be a smudge.
  float maxRadius = 2.5f;
  float minThickness = 0.08f;
};

// One disc on the ground: its centre, darkness and half-sizes along x and z.
struct ShadowBlob {
  glm::vec4 centerStrength;
  glm::vec2 radii;
};

// Blob shadows: a soft dark disc on the ground under each figure and prop, sized by its box in
// the world and fading with its height, all drawn in one instanced call after the opaque scene.
// A shadow map would draw every figure's vertices a second time, and vertex work is most of what
// the software rasteriser spends on a busy level; a disc is four vertices.
class BlobShadows {
 public:
  static constexpr int kMaxShadows = 1 << 14;

  BlobShadows();
  ~BlobShadows();
  BlobShadows(const BlobShadows&) = delete;
  BlobShadows& operator=(const BlobShadows&) = delete;

  // Needs the GL context; false, logged, when the program does not build.
  bool Init();

  // The disc a box in world space casts, or false when it casts none (too high, too wide, too
  // flat, or under the ground).
  static bool BlobFor(const sf::Bounds& box, const ShadowSettings& settings, ShadowBlob& out);

  void Clear() { _blobs.clear(); }
  // Adds the box's disc when it casts one and the disc is in view. False only when the buffer is
  // full (the caller logs it).
  bool Add(const sf::Bounds& box, const sf::Frustum& view);
  int count() const { return static_cast<int>(_blobs.size()); }

  // One instanced call, depth-tested against the scene drawn so far; none without blobs.
  // Returns the draw calls made.
  int Draw(const glm::mat4& viewProjection, const glm::vec3& cameraPosition, glm::vec2 fogRange);

  ShadowSettings settings;

 private:
  GlProgram _program;
  int _uViewProjection = -1, _uCameraPosition = -1, _uFogRange = -1, _uTint = -1;
  unsigned _array = 0, _buffer = 0;
  bool _ready = false;
  std::vector<ShadowBlob> _blobs;  // reserved to kMaxShadows before the first frame
};

}  // namespace stickfall
