#pragma once

// The renderer's GLSL 3.30 programs.
namespace stickfall::shaders {

// Lighting is worked out per vertex: one directional light on matte surfaces varies too little
// across a triangle of these low meshes to need it per pixel, and every value handed from the
// vertex to the pixel stage costs the software rasteriser set-up time per triangle. So the pixel
// stage gets one colour, already lit, toned and fogged.
inline constexpr const char* kMeshLighting = R"(#version 330 core
uniform mat4 u_viewProjection;
uniform vec3 u_lightDirection;  // the way the light travels, normalised
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;  // start, end
out vec4 v_color;
vec4 Shade(vec3 world, vec3 normal, vec4 color) {
  float diffuse = max(dot(normalize(normal), -u_lightDirection), 0.0);
  vec3 lit = color.rgb * (u_ambient + u_lightColor * diffuse);
  // Colours above 1 are bright: what spills over one channel lifts the others towards white.
  float over = max(max(lit.r, max(lit.g, lit.b)) - 1.0, 0.0);
  lit = min(lit + vec3(over * 0.5), vec3(1.0));
  float distance = length(world - u_cameraPosition);
  float fog = clamp((distance - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 0.001), 0.0, 1.0);
  return vec4(mix(lit, u_fogColor, fog), color.a);
}
)";

// Meshes, instanced: each instance brings its object's matrix and its colour.
// Each follows kMeshLighting in one shader.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in mat4 i_matrix;
layout(location = 7) in vec4 i_color;
void main() {
  vec4 world = i_matrix * vec4(a_position, 1.0);
  // The cofactor matrix turns normals correctly under any scale, without an inverse.
  mat3 l = mat3(i_matrix);
  vec3 normal = mat3(cross(l[1], l[2]), cross(l[2], l[0]), cross(l[0], l[1])) * a_normal;
  v_color = Shade(world.xyz, normal, i_color);
  gl_Position = u_viewProjection * world;
}
)";

// Figures already posed in world space on the CPU.
inline constexpr const char* kSkinnedVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 7) in vec4 a_color;
void main() {
  v_color = Shade(a_position, a_normal, a_color);
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Particles: a camera-facing square per instance, made from the vertex number.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 a_centerSize;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_corner;
out vec4 v_color;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 world = a_centerSize.xyz +
               (u_cameraRight * corner.x + u_cameraUp * corner.y) * (a_centerSize.w * 0.5);
  v_corner = corner;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
  float r = length(v_corner);
  if (r > 1.0) discard;
  o_color = vec4(min(v_color.rgb, vec3(1.0)), v_color.a * (1.0 - smoothstep(0.6, 1.0, r)));
}
)";

// Interface quads: plain colour, or a glyph from the distance-field atlas.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_kind;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
out float v_kind;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_kind = a_kind;
  gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in float v_kind;
uniform sampler2D u_atlas;
uniform sampler2D u_sprites;
out vec4 o_color;
void main() {
  // v_kind: 0 the colour alone, 1 a glyph's distance field, 2 a sprite's pixels times the colour.
  vec4 color = vec4(min(v_color.rgb, vec3(1.0)), v_color.a);
  if (v_kind > 1.5) {
    color *= texture(u_sprites, v_uv);
  } else if (v_kind > 0.5) {
    float d = texture(u_atlas, v_uv).r;
    float w = max(fwidth(d) * 0.7, 0.02);
    color.a *= smoothstep(0.5 - w, 0.5 + w, d);
  }
  o_color = color;
}
)";

// Blob shadows: a soft disc lying on the ground per instance, made from the vertex number. The
// pixel stage gives the colour the ground is multiplied by (blended with the destination's), so
// a disc darkens and tints whatever ground it lies on; fog fades it with the distance.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec4 a_centerStrength;  // the centre on the ground; darkness 0..1
layout(location = 1) in vec2 a_radii;           // half-sizes along x and z
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
uniform vec2 u_fogRange;
out vec2 v_corner;
out float v_strength;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 world = a_centerStrength.xyz + vec3(corner.x * a_radii.x, 0.0, corner.y * a_radii.y);
  float distance = length(a_centerStrength.xyz - u_cameraPosition);
  float fog = clamp((distance - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 0.001), 0.0, 1.0);
  v_corner = corner;
  v_strength = a_centerStrength.w * (1.0 - fog);
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
in vec2 v_corner;
in float v_strength;
uniform vec3 u_tint;  // the ground's colour is multiplied by this where a disc is darkest
out vec4 o_color;
void main() {
  float r = length(v_corner);
  float a = v_strength * (1.0 - smoothstep(0.5, 1.0, r));
  o_color = vec4(mix(vec3(1.0), u_tint, a), 1.0);
}
)";

}  // namespace stickfall::shaders
