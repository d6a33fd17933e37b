/*
 * Draws one frame: the scene's meshes, figures, shadows and particles, with the interface inside
 * and on top. Draw first has the interface lay out its quads, then CollectScene lists what is in
 * view and BuildBatches sorts that list, groups equal meshes into instanced batches and poses the
 * figures into one shared stream. DrawBatches then runs twice over the same data, for the opaque
 * and the transparent part. The view frustum and camera position are members that culling and
 * detail levels read, so they are set before collecting. Nothing is drawn until Init has
 * succeeded.
 */
#include "app/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/render/Shaders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/Screen.h"

namespace stickfall {
namespace {

glm::vec4 ColorOf(const sf::Renderer& renderer) {
  const sf::Material* material = renderer.sharedMaterial();
  // Asking for a missing colour logs; a renderer without one is drawn white, quietly, each frame.
  if (material == nullptr || !material->HasColor(sf::Material::kBaseColor)) return glm::vec4(1);
  return material->color().vec4();
}

// Streams are sent at the size they have: orphaning a buffer at its full capacity every frame
// makes the software driver clear megabytes it never draws from.
void Upload(GLenum target, GLsizeiptr bytes, const void* data) {
  // Works on whatever buffer is bound to `target`, so the caller binds it first.
  glBufferData(target, bytes, data, GL_STREAM_DRAW);
}

}  // namespace

// The reserved sizes are also limits: CollectScene compares against the capacity of _items and
// _particleData and drops what would go past it. A particle takes two entries, hence the factor of
// 2.
GlRenderer::GlRenderer(sf::Engine& engine) : _engine(engine) {
  _items.reserve(8192);
  _batches.reserve(256);
  _instances.reserve(kMaxInstances);
  _particleData.reserve(static_cast<size_t>(kMaxParticles) * 2);
}

GlRenderer::~GlRenderer() {
  if (!_ready) return;
  const unsigned buffers[] = {_instanceBuffer, _skinnedBuffer, _skinnedIndexBuffer,
                              _particleBuffer};
  glDeleteBuffers(4, buffers);
  const unsigned arrays[] = {_skinnedArray, _particleArray};
  glDeleteVertexArrays(2, arrays);
}

// Stops at the first part that fails. The buffers and arrays below are made only once everything
// has built, which is why the destructor can go by _ready alone.
bool GlRenderer::Init() {
  if (!_meshProgram.Build("meshes", {shaders::kMeshLighting, shaders::kMeshVertex},
                          shaders::kMeshFragment) ||
      !_skinnedProgram.Build("figures", {shaders::kMeshLighting, shaders::kSkinnedVertex},
                             shaders::kMeshFragment) ||
      !_particleProgram.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment) ||
      !_interface.Init() ||
      !_shadows.Init()) {
    return false;
  }
  // Both programs share the lighting source and the fragment stage, so the same names are looked
  // up in each. The locations are kept per program because they may differ.
  for (auto [program, uniforms] : {std::pair{&_meshProgram, &_meshUniforms},
                                   std::pair{&_skinnedProgram, &_skinnedUniforms}}) {
    uniforms->viewProjection = program->Uniform("u_viewProjection");
    uniforms->lightDirection = program->Uniform("u_lightDirection");
    uniforms->lightColor = program->Uniform("u_lightColor");
    uniforms->ambient = program->Uniform("u_ambient");
    uniforms->cameraPosition = program->Uniform("u_cameraPosition");
    uniforms->fogColor = program->Uniform("u_fogColor");
    uniforms->fogRange = program->Uniform("u_fogRange");
  }
  _uParticleViewProjection = _particleProgram.Uniform("u_viewProjection");
  _uCameraRight = _particleProgram.Uniform("u_cameraRight");
  _uCameraUp = _particleProgram.Uniform("u_cameraUp");

  // No attribute pointers are set for this buffer here; DrawBatches points the mesh arrays into it
  // batch by batch.
  glGenBuffers(1, &_instanceBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);

  // The posed figures: world positions and normals with a colour per vertex.
  glGenVertexArrays(1, &_skinnedArray);
  glBindVertexArray(_skinnedArray);
  glGenBuffers(1, &_skinnedBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _skinnedBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SkinnedVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SkinnedVertex),
                        reinterpret_cast<const void*>(offsetof(SkinnedVertex, normal)));
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(SkinnedVertex),
                        reinterpret_cast<const void*>(offsetof(SkinnedVertex, color)));
  glGenBuffers(1, &_skinnedIndexBuffer);
  // Bound while _skinnedArray is bound, so the array remembers it as its index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _skinnedIndexBuffer);

  glGenVertexArrays(1, &_particleArray);
  glBindVertexArray(_particleArray);
  glGenBuffers(1, &_particleBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
  // Attribute 0 is the position with the size in w, attribute 1 the colour. Both advance once per
  // particle, not per corner.
  for (GLuint attribute = 0; attribute < 2; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4),
                          reinterpret_cast<const void*>(attribute * sizeof(glm::vec4)));
    glVertexAttribDivisor(attribute, 1);
  }

  glBindVertexArray(0);

  _ready = true;
  return true;
}

// Counts each call but logs only the first, whichever buffer it was about; a later drop from
// another buffer shows in the stats alone.
void GlRenderer::Dropped(const char* what) {
  ++_stats.dropped;
  if (_dropReported) return;
  _dropReported = true;
  sf::Log::Error(std::string("Renderer: the ") + what +
                 " buffer is full; what does not fit is not drawn");
}

void GlRenderer::Draw() {
  if (!_ready) return;
  _stats = {};
  const sf::Screen& screen = sf::Screen::Of(_engine);
  const sf::Camera* camera = sf::Camera::main();

  // glClear obeys the scissor rectangle but not the viewport. With the test off the whole drawable
  // turns black, borders included; with it on, the second clear below fills just the game's
  // rectangle with the background colour.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, _viewport.drawableSize.x, _viewport.drawableSize.y);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(_viewport.origin.x, _viewport.origin.y, _viewport.size.x, _viewport.size.y);
  glScissor(_viewport.origin.x, _viewport.origin.y, _viewport.size.x, _viewport.size.y);
  glEnable(GL_SCISSOR_TEST);
  const glm::vec4 background = camera != nullptr ? camera->backgroundColor : glm::vec4(0, 0, 0, 1);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Done even without a camera, since the overlays are still drawn then. It must come before both
  // interface draws, which read the stream it fills.
  _interface.Collect(_stats);

  if (camera != nullptr) {
    const glm::mat4 view = camera->worldToCameraMatrix();
    const glm::mat4 viewProjection = camera->projectionMatrix() * view;
    const glm::vec3 cameraPosition = camera->transform().position();
    _view = sf::Frustum::FromViewProjection(viewProjection);
    // Emptied before collecting, because CollectScene adds the shadows of plain meshes and
    // BuildBatches those of the figures.
    _shadows.Clear();
    _cameraPosition = cameraPosition;
    CollectScene();
    BuildBatches();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Meshes are wound so that their outward side turns clockwise on the screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    DrawBatches(viewProjection, cameraPosition, glm::vec3(background), false);
    // Read after BuildBatches, when the figures' shadows are in as well.
    _stats.shadows = _shadows.count();
    _stats.drawCalls +=
        _shadows.Draw(viewProjection, cameraPosition, {lighting.fogStart, lighting.fogEnd});
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: alpha 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the opaque depth but write none, so they
    // cannot hide what is blended after them.
    glDepthMask(GL_FALSE);
    DrawBatches(viewProjection, cameraPosition, glm::vec3(background), true);
    // Interface quads and particles are drawn whichever way they are wound.
    glDisable(GL_CULL_FACE);
    _interface.DrawWorld(viewProjection, _stats);
    DrawParticles(viewProjection, view);
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _interface.DrawScreen(screen, _stats);
  // The depth mask also governs glClear; left off, the next frame's depth clear would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Fills _items and _particleData for this frame. Plain meshes are culled here by their transformed
// bounds; figures are only listed, as their box is not known before they are posed.
void GlRenderer::CollectScene() {
  _items.clear();
  _particleData.clear();
  for (const sf::Renderer* renderer : sf::Renderer::Enabled()) {
    // The enabled list can hold renderers of other engines; those are passed over.
    if (&renderer->engine() != &_engine) continue;
    if (_items.size() == _items.capacity()) {
      Dropped("renderer");
      break;
    }
    if (auto* meshRenderer = dynamic_cast<const sf::MeshRenderer*>(renderer)) {
      const sf::Mesh* mesh = meshRenderer->mesh();
      if (mesh == nullptr) continue;
      const bool transparent = ColorOf(*meshRenderer).a < 0.999f;
      const sf::Bounds box = mesh->bounds().Transformed(renderer->transform().localToWorldMatrix());
      // Offered before the mesh's own view test, so a mesh that is culled below has still had its
      // shadow considered. Transparent meshes cast none.
      if (!transparent && !_shadows.Add(box, _view)) Dropped("shadow");
      if (!_view.Intersects(box)) {
        ++_stats.culled;
        continue;
      }
      // A figure's mesh shown at rest (a boss's holders) takes the stand-ins of skinned ones.
      if (mesh->skinned()) mesh = &_meshes.LowDetail(*mesh, DetailLevel(box));
      // The serial becomes the sorting group and the list position the order within it. Asking for
      // the serial also uploads a new mesh.
      _items.push_back({mesh, meshRenderer, false, transparent, _meshes.Serial(*mesh),
                        static_cast<uint32_t>(_items.size())});
    } else if (auto* skinned = dynamic_cast<const sf::SkinnedMeshRenderer*>(renderer)) {
      // Culled, and given its detail level, once it is posed (AddSkinned).
      if (skinned->sharedMesh == nullptr) continue;
      _items.push_back({skinned->sharedMesh, skinned, true, ColorOf(*skinned).a < 0.999f, 0,
                        static_cast<uint32_t>(_items.size())});
    }
  }
  for (const sf::ParticleSystem* particles : sf::ParticleSystem::Enabled()) {
    if (&particles->engine() != &_engine) continue;
    for (const sf::Particle& particle : particles->particles()) {
      // The break leaves this system only, so each later system that has particles counts one more
      // drop.
      if (_particleData.size() >= _particleData.capacity()) {
        Dropped("particle");
        break;
      }
      const glm::vec3 position = particles->WorldPosition(particle);
      _particleData.emplace_back(position, particle.size);
      _particleData.push_back(particle.color.vec4());
    }
  }
  _stats.particles = static_cast<int>(_particleData.size() / 2);
}

// Turns the sorted items into batches and streams, and uploads them once for both DrawBatches
// passes.
void GlRenderer::BuildBatches() {
  // Opaque before transparent; within each, plain meshes by mesh, then the skinned figures, each
  // kind in the scene's order: a total order that does not hang on where anything was allocated,
  // so two runs of one game draw (and blend) in the same order.
  std::sort(_items.begin(), _items.end(), [](const MeshItem& a, const MeshItem& b) {
    if (a.transparent != b.transparent) return b.transparent;
    if (a.skinned != b.skinned) return b.skinned;
    if (a.group != b.group) return a.group < b.group;
    return a.order < b.order;
  });
  _batches.clear();
  _instances.clear();
  _figures.Clear();
  _opaqueSkinnedIndices = 0;
  const int culledBefore = _stats.culled;  // the plain meshes; figures are culled below
  for (size_t begin = 0, end = 0; begin < _items.size(); begin = end) {
    end = begin + 1;
    const MeshItem& first = _items[begin];
    if (first.skinned) {
      AddSkinned(first);
      // Opaque figures are sorted ahead of transparent ones, so their indices form the front of
      // the stream. Two opaque figures of 300 indices and a transparent one of 300 leave this at
      // 600: the opaque pass draws 0 to 599, the transparent pass 600 to 899.
      if (!first.transparent) _opaqueSkinnedIndices = _figures.indices().size();
      continue;
    }
    // Extends the group over neighbours with the same mesh and transparency; the sort has put them
    // side by side.
    while (end < _items.size() && !_items[end].skinned && _items[end].mesh == first.mesh &&
           _items[end].transparent == first.transparent) {
      ++end;
    }
    const GlMesh* gl = _meshes.Get(*first.mesh);
    if (gl == nullptr) continue;
    // What does not fit is skipped with the rest of its group: the loop goes on from `end`.
    size_t count = end - begin;
    // With room for 10 more and a group of 25, the first 10 are kept. The stats count one drop for
    // the group, not 15.
    if (_instances.size() + count > static_cast<size_t>(kMaxInstances)) {
      Dropped("instance");
      count = static_cast<size_t>(kMaxInstances) - _instances.size();
      if (count == 0) continue;
    }
    // The batch notes where its instances start, so it is added before they are.
    _batches.push_back({gl, static_cast<int>(_instances.size()), static_cast<int>(count),
                        first.transparent});
    for (size_t i = begin; i < begin + count; ++i) {
      _instances.push_back(
          {_items[i].renderer->transform().localToWorldMatrix(), ColorOf(*_items[i].renderer)});
    }
  }
  // Plain meshes out of view never reached _items, so just the figures culled in this loop are
  // taken off: 10 items with 2 such figures give 8.
  _stats.instances = static_cast<int>(_items.size()) - (_stats.culled - culledBefore);
  if (!_instances.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    Upload(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)), _instances.data());
  }
  const std::vector<SkinnedVertex>& vertices = _figures.vertices();
  const std::vector<uint32_t>& indices = _figures.indices();
  // No indices means no figure to draw; DrawBatches then finds both of its ranges empty and leaves
  // the old buffers alone.
  if (!indices.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, _skinnedBuffer);
    Upload(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SkinnedVertex)), vertices.data());
    // The element buffer belongs to the vertex array: bind that first.
    glBindVertexArray(_skinnedArray);
    Upload(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data());
    glBindVertexArray(0);
  }
}

// Reads _cameraPosition, so Draw has to set it first. A box half of kFigureHeight in its largest
// side, 10 units away, counts as 20 away. The floor of 0.01 keeps a flat or empty box from
// dividing by zero. Level 1 can come out only while farDetailDistance is above lowDetailDistance.
int GlRenderer::DetailLevel(const sf::Bounds& box) const {
  // The detail goes with the size on the screen: the distance over the figure's size, as if it
  // were a full-sized stickman (a boss's holders are 0.4 of one, so they coarsen sooner).
  const glm::vec3& e = box.extents;
  const float size = std::max(2.0f * std::max(e.x, std::max(e.y, e.z)), 0.01f);
  const float distance = glm::length(box.center - _cameraPosition) * (kFigureHeight / size);
  return distance > farDetailDistance ? 2 : distance > lowDetailDistance ? 1 : 0;
}

// Prepare comes first: it yields the posed box that shadow, culling and detail level need, and
// Skin, which is given no renderer, builds on the pose it left. A culled figure returns before
// Skin and adds nothing to the stream.
void GlRenderer::AddSkinned(const MeshItem& item) {
  const auto& renderer = static_cast<const sf::SkinnedMeshRenderer&>(*item.renderer);
  const sf::Bounds box = _figures.Prepare(renderer);
  if (!item.transparent && !_shadows.Add(box, _view)) Dropped("shadow");
  if (!_view.Intersects(box)) {
    ++_stats.culled;
    return;
  }
  if (!_figures.Skin(_meshes.LowDetail(*item.mesh, DetailLevel(box)), ColorOf(renderer))) {
    Dropped("skinned vertex");
  }
}

void GlRenderer::UseMeshProgram(const GlProgram& program, const MeshUniforms& uniforms,
                                const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                                const glm::vec3& fogColor) const {
  // glUniform calls act on the program in use, so this has to precede them.
  program.Use();
  glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  // Scaled to length 1 here, so lighting.direction may have any length except zero.
  const glm::vec3 direction = glm::normalize(lighting.direction);
  glUniform3fv(uniforms.lightDirection, 1, glm::value_ptr(direction));
  glUniform3fv(uniforms.lightColor, 1, glm::value_ptr(lighting.color));
  glUniform3fv(uniforms.ambient, 1, glm::value_ptr(lighting.ambient));
  glUniform3fv(uniforms.cameraPosition, 1, glm::value_ptr(cameraPosition));
  glUniform3fv(uniforms.fogColor, 1, glm::value_ptr(fogColor));
  glUniform2f(uniforms.fogRange, lighting.fogStart, lighting.fogEnd);
}

// Draws one half of the frame, opaque or transparent: first the instanced batches of that kind,
// then its range of figure indices in a single call.
void GlRenderer::DrawBatches(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                             const glm::vec3& fogColor, bool transparent) {
  const size_t skinnedFirst = transparent ? _opaqueSkinnedIndices : 0;
  const size_t skinnedEnd = transparent ? _figures.indices().size() : _opaqueSkinnedIndices;
  UseMeshProgram(_meshProgram, _meshUniforms, viewProjection, cameraPosition, fogColor);
  // A pointer call records the buffer bound at that moment. Binding a vertex array does not change
  // this binding, so one bind serves all batches.
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  for (const Batch& batch : _batches) {
    if (batch.transparent != transparent) continue;
    glBindVertexArray(batch.gl->vertexArray);
    // The batch's start is put into the attribute pointers, as the draw call itself takes no first
    // instance. If an instance is a 64-byte matrix and a 16-byte colour, batch.first = 100 starts
    // at byte 8000 and its third matrix column at 8032. The matrix has to stay the first member of
    // Instance.
    const size_t offset = static_cast<size_t>(batch.first) * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(offset + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(offset + offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, batch.gl->indexCount, GL_UNSIGNED_INT, nullptr,
                            batch.count);
    ++_stats.drawCalls;
    _stats.triangles += batch.count * batch.gl->indexCount / 3;
  }
  if (skinnedEnd > skinnedFirst) {
    UseMeshProgram(_skinnedProgram, _skinnedUniforms, viewProjection, cameraPosition, fogColor);
    glBindVertexArray(_skinnedArray);
    _stats.triangles += static_cast<int>((skinnedEnd - skinnedFirst) / 3);
    // The last argument is a byte offset into the index buffer: starting at index 600 means byte
    // 2400.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(skinnedEnd - skinnedFirst), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(skinnedFirst * sizeof(uint32_t)));
    ++_stats.drawCalls;
  }
}

// Draws the particles in the order they were collected, with the blending and depth state that
// Draw has set.
void GlRenderer::DrawParticles(const glm::mat4& viewProjection, const glm::mat4& view) {
  const int count = static_cast<int>(_particleData.size() / 2);
  if (count == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
  Upload(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleData.size() * sizeof(glm::vec4)), _particleData.data());
  _particleProgram.Use();
  glUniformMatrix4fv(_uParticleViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  // The camera's own axes in the world: the rows of the world-to-camera rotation.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  glUniform3fv(_uCameraRight, 1, glm::value_ptr(right));
  glUniform3fv(_uCameraUp, 1, glm::value_ptr(up));
  glBindVertexArray(_particleArray);
  // Four strip corners make one particle's quad. The buffer holds nothing per corner, only the two
  // values per instance.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  ++_stats.drawCalls;
}

}  // namespace stickfall
