/*
 * Turns boxes in the world into soft dark discs on the ground plane and draws them all in one
 * instanced call. Init has to succeed before Draw does anything. Each frame runs Clear, then Add
 * for each caster, then Draw: Add filters a box through BlobFor and the view test and queues its
 * disc. Draw uploads the queue but does not empty it, so without Clear the last frame's discs
 * would be drawn again.
 */
#include "app/render/BlobShadows.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "app/render/Shaders.h"
#include "engine/render/Frustum.h"

namespace stickfall {
namespace {

// Discs lie this far over the ground (with a polygon offset besides), so they never fight the
// ground's own pixels for depth.
constexpr float kLift = 0.02f;

}  // namespace

BlobShadows::BlobShadows() { _blobs.reserve(kMaxShadows); }

BlobShadows::~BlobShadows() {
  if (!_ready) return;
  glDeleteBuffers(1, &_buffer);
  glDeleteVertexArrays(1, &_array);
}

// Both attributes have divisor 1: they advance once per disc, not per vertex, so the four corners
// of a strip read the same ShadowBlob.
bool BlobShadows::Init() {
  if (!_program.Build("shadows", shaders::kShadowVertex, shaders::kShadowFragment)) return false;
  _uViewProjection = _program.Uniform("u_viewProjection");
  _uCameraPosition = _program.Uniform("u_cameraPosition");
  _uFogRange = _program.Uniform("u_fogRange");
  _uTint = _program.Uniform("u_tint");
  glGenVertexArrays(1, &_array);
  glBindVertexArray(_array);
  glGenBuffers(1, &_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob), nullptr);
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob),
                        reinterpret_cast<const void*>(offsetof(ShadowBlob, radii)));
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);
  _ready = true;
  return true;
}

// With the default settings, a box with its bottom 0.625 up and x extent 0.5 gets strength 0.55 *
// (1 - 0.625 / 2.5) = 0.4125 and x radius 0.5 * 1.4 + 0.2 = 0.9.
bool BlobShadows::BlobFor(const sf::Bounds& box, const ShadowSettings& settings,
                          ShadowBlob& out) {
  const glm::vec3& e = box.extents;
  if (std::max(e.x, e.z) > settings.maxRadius || 2.0f * e.y < settings.minThickness) return false;
  const float bottom = box.center.y - e.y;
  const float top = box.center.y + e.y;
  if (top < settings.groundHeight) return false;
  // A box sunk into the ground (a boulder, a figure's feet below a dune's edge) is on it.
  const float height = std::max(bottom - settings.groundHeight, 0.0f);
  // The fadeHeight test comes first because the next line divides by it.
  if (settings.fadeHeight <= 0.0f || height >= settings.fadeHeight) return false;
  const float strength = settings.strength * (1.0f - height / settings.fadeHeight);
  if (strength <= 0.0f) return false;
  out.centerStrength = {box.center.x, settings.groundHeight + kLift, box.center.z, strength};
  out.radii = glm::vec2(e.x, e.z) * settings.spread + glm::vec2(settings.margin);
  return true;
}

bool BlobShadows::Add(const sf::Bounds& box, const sf::Frustum& view) {
  if (!settings.enabled) return true;
  ShadowBlob blob;
  if (!BlobFor(box, settings, blob)) return true;
  // The disc is tested, not its caster: a figure above the view's edge can still have its shadow
  // in view.
  const sf::Bounds disc{glm::vec3(blob.centerStrength),
                        {blob.radii.x, 0.0f, blob.radii.y}};
  if (!view.Intersects(disc)) return true;
  // The limit equals the capacity reserved in the constructor, so push_back does not reallocate.
  if (_blobs.size() >= static_cast<size_t>(kMaxShadows)) return false;
  _blobs.push_back(blob);
  return true;
}

int BlobShadows::Draw(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                      glm::vec2 fogRange) {
  if (!_ready || _blobs.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_blobs.size() * sizeof(ShadowBlob)),
               _blobs.data(), GL_STREAM_DRAW);
  _program.Use();
  glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(_uCameraPosition, 1, glm::value_ptr(cameraPosition));
  glUniform2f(_uFogRange, fogRange.x, fogRange.y);
  glUniform3fv(_uTint, 1, glm::value_ptr(settings.tint));
  // The disc's colour multiplies the ground's; depth is tested, not written, so the figure
  // standing in it stays in front and overlapping discs both darken.
  glEnable(GL_BLEND);
  // Colour becomes source times destination; the second pair keeps the destination's alpha as it
  // was.
  glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the discs towards the viewer in depth, on top of the lift.
  glPolygonOffset(-1.0f, -2.0f);
  glBindVertexArray(_array);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_blobs.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Depth writes must come back on, as glClear obeys the depth mask too.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

}  // namespace stickfall
