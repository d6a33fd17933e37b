#pragma once

namespace stickfall {

// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;    // meshes drawn
  int culled = 0;       // meshes left out because their box is out of the camera's view
  int shadows = 0;
  int triangles = 0;
  int particles = 0;
  int interfaceQuads = 0;
  int dropped = 0;      // instances, particles or quads a full buffer had no room for
};

}  // namespace stickfall
