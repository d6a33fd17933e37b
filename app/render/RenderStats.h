#pragma once

namespace stickfall {

// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;    // meshes drawn
  int triangles = 0;
  int particles = 0;
  int interfaceQuads = 0;
  int dropped = 0;      // instances, particles or quads a full buffer had no room for
};

}  // namespace stickfall
