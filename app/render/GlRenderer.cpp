#include "app/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/render/Shaders.h"
#include "app/render/StickmanPose.h"
#include "engine/anim/Animator.h"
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

// The animator that drives a stickman: on the renderer's object or on its parent (a rig keeps
// the animator on the figure's root and the mesh on a child). Deeper parents are not asked: a
// boss's animator must not make the stickmen standing on it limp.
sf::Animator* AnimatorOf(const sf::SkinnedMeshRenderer& renderer) {
  const sf::SceneObject& object = renderer.gameObject();
  if (sf::Animator* own = object.GetComponent<sf::Animator>()) return own;
  const sf::Transform* parent = object.transform().parent();
  return parent != nullptr ? parent->gameObject().GetComponent<sf::Animator>() : nullptr;
}

// Streams are sent at the size they have: orphaning a buffer at its full capacity every frame
// makes the software driver clear megabytes it never draws from.
void Upload(GLenum target, GLsizeiptr bytes, const void* data) {
  glBufferData(target, bytes, data, GL_STREAM_DRAW);
}

float Fract(double value) { return static_cast<float>(value - std::floor(value)); }

// Seconds of one run or limp cycle when the motion's clip gives no length.
constexpr double kCycleSeconds = 0.7;

}  // namespace

GlRenderer::GlRenderer(sf::Engine& engine) : _engine(engine) {
  _items.reserve(8192);
  _batches.reserve(256);
  _instances.reserve(kMaxInstances);
  _skin.reserve(64);
  _skinNormals.reserve(64);
  _skinnedVertices.reserve(kMaxSkinnedVertices);
  _skinnedIndices.reserve(kMaxSkinnedIndices);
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

bool GlRenderer::Init() {
  if (!_meshProgram.Build("meshes", {shaders::kMeshLighting, shaders::kMeshVertex},
                          shaders::kMeshFragment) ||
      !_skinnedProgram.Build("figures", {shaders::kMeshLighting, shaders::kSkinnedVertex},
                             shaders::kMeshFragment) ||
      !_particleProgram.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment) ||
      !_interface.Init()) {
    return false;
  }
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
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _skinnedIndexBuffer);

  glGenVertexArrays(1, &_particleArray);
  glBindVertexArray(_particleArray);
  glGenBuffers(1, &_particleBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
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

  _interface.Collect(_stats);

  if (camera != nullptr) {
    const glm::mat4 view = camera->worldToCameraMatrix();
    const glm::mat4 viewProjection = camera->projectionMatrix() * view;
    const glm::vec3 cameraPosition = camera->transform().position();
    CollectScene(cameraPosition);
    BuildBatches();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Meshes are wound so that their outward side turns clockwise on the screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    DrawBatches(viewProjection, cameraPosition, glm::vec3(background), false);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(viewProjection, cameraPosition, glm::vec3(background), true);
    glDisable(GL_CULL_FACE);
    _interface.DrawWorld(viewProjection, _stats);
    DrawParticles(viewProjection, view);
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _interface.DrawScreen(screen, _stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void GlRenderer::CollectScene(const glm::vec3& cameraPosition) {
  _items.clear();
  const float lowSquared = lowDetailDistance * lowDetailDistance;
  const float farSquared = farDetailDistance * farDetailDistance;
  _particleData.clear();
  for (const auto& object : _engine.objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (!component->isActiveAndEnabled()) continue;
      if (_items.size() == _items.capacity()) {
        Dropped("renderer");
        return;
      }
      if (auto* meshRenderer = dynamic_cast<const sf::MeshRenderer*>(component.get())) {
        if (const sf::Mesh* mesh = meshRenderer->mesh()) {
          _items.push_back({mesh, meshRenderer, false, ColorOf(*meshRenderer).a < 0.999f});
        }
      } else if (auto* skinned = dynamic_cast<const sf::SkinnedMeshRenderer*>(component.get())) {
        if (skinned->sharedMesh != nullptr) {
          const glm::vec3 offset = skinned->transform().position() - cameraPosition;
          const float squared = glm::dot(offset, offset);
          const int level = squared > farSquared ? 2 : squared > lowSquared ? 1 : 0;
          const sf::Mesh* shown = &_meshes.LowDetail(*skinned->sharedMesh, level);
          _items.push_back({shown, skinned, true, ColorOf(*skinned).a < 0.999f});
        }
      } else if (auto* particles = dynamic_cast<const sf::ParticleSystem*>(component.get())) {
        for (const sf::Particle& particle : particles->particles()) {
          if (_particleData.size() >= _particleData.capacity()) {
            Dropped("particle");
            break;
          }
          const glm::vec3 position = particles->WorldPosition(particle);
          _particleData.emplace_back(position, particle.size);
          _particleData.push_back(particle.color.vec4());
        }
      }
    }
  }
  _stats.particles = static_cast<int>(_particleData.size() / 2);
}

void GlRenderer::BuildBatches() {
  // Opaque before transparent; within each, plain meshes by mesh, then the skinned figures.
  std::sort(_items.begin(), _items.end(), [](const MeshItem& a, const MeshItem& b) {
    if (a.transparent != b.transparent) return b.transparent;
    if (a.skinned != b.skinned) return b.skinned;
    return std::less<const sf::Mesh*>()(a.mesh, b.mesh);
  });
  _batches.clear();
  _instances.clear();
  _skinnedVertices.clear();
  _skinnedIndices.clear();
  _opaqueSkinnedIndices = 0;
  for (size_t begin = 0, end = 0; begin < _items.size(); begin = end) {
    end = begin + 1;
    const MeshItem& first = _items[begin];
    if (first.skinned) {
      AddSkinned(first);
      if (!first.transparent) _opaqueSkinnedIndices = _skinnedIndices.size();
      continue;
    }
    while (end < _items.size() && !_items[end].skinned && _items[end].mesh == first.mesh &&
           _items[end].transparent == first.transparent) {
      ++end;
    }
    const GlMesh* gl = _meshes.Get(*first.mesh);
    if (gl == nullptr) continue;
    // What does not fit is skipped with the rest of its group: the loop goes on from `end`.
    size_t count = end - begin;
    if (_instances.size() + count > static_cast<size_t>(kMaxInstances)) {
      Dropped("instance");
      count = static_cast<size_t>(kMaxInstances) - _instances.size();
      if (count == 0) continue;
    }
    _batches.push_back({gl, static_cast<int>(_instances.size()), static_cast<int>(count),
                        first.transparent});
    for (size_t i = begin; i < begin + count; ++i) {
      _instances.push_back(
          {_items[i].renderer->transform().localToWorldMatrix(), ColorOf(*_items[i].renderer)});
    }
  }
  _stats.instances = static_cast<int>(_items.size());
  if (!_instances.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    Upload(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)), _instances.data());
  }
  if (!_skinnedIndices.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, _skinnedBuffer);
    Upload(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_skinnedVertices.size() * sizeof(SkinnedVertex)), _skinnedVertices.data());
    // The element buffer belongs to the vertex array: bind that first.
    glBindVertexArray(_skinnedArray);
    Upload(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_skinnedIndices.size() * sizeof(uint32_t)), _skinnedIndices.data());
    glBindVertexArray(0);
  }
}

void GlRenderer::AddSkinned(const MeshItem& item) {
  const sf::Mesh& mesh = *item.mesh;
  const size_t base = _skinnedVertices.size();
  if (base + mesh.positions.size() > static_cast<size_t>(kMaxSkinnedVertices) ||
      _skinnedIndices.size() + mesh.indices.size() > static_cast<size_t>(kMaxSkinnedIndices)) {
    Dropped("skinned vertex");
    return;
  }
  PoseStickman(static_cast<const sf::SkinnedMeshRenderer&>(*item.renderer));
  // A vertex whose bone the renderer has no matrix for stays with the object: the last entry.
  _skin.push_back(item.renderer->transform().localToWorldMatrix());
  _skinNormals.clear();
  for (const glm::mat4& m : _skin) {
    // The cofactor matrix turns normals correctly under any scale, without an inverse.
    const glm::mat3 l(m);
    _skinNormals.emplace_back(glm::cross(l[1], l[2]), glm::cross(l[2], l[0]), glm::cross(l[0], l[1]));
  }
  const glm::vec4 color = ColorOf(*item.renderer);
  const size_t fallback = _skin.size() - 1;
  for (size_t v = 0; v < mesh.positions.size(); ++v) {
    size_t bone = v < mesh.boneIndices.size() ? mesh.boneIndices[v] : fallback;
    if (bone > fallback) bone = fallback;
    const glm::vec3 normal = v < mesh.normals.size() ? mesh.normals[v] : glm::vec3(0, 1, 0);
    _skinnedVertices.push_back({glm::vec3(_skin[bone] * glm::vec4(mesh.positions[v], 1)),
                                _skinNormals[bone] * normal, color});
  }
  const size_t count = mesh.positions.size();
  const size_t whole = mesh.indices.size() - mesh.indices.size() % 3;
  for (size_t i = 0; i < whole; ++i) {
    const uint32_t index = mesh.indices[i];
    // An index past the vertices would read another figure's: draw this one's first instead.
    _skinnedIndices.push_back(static_cast<uint32_t>(base + (index < count ? index : 0)));
  }
}

void GlRenderer::PoseStickman(const sf::SkinnedMeshRenderer& renderer) {
  renderer.SkinMatrices(_skin);
  const sf::Mesh& mesh = *renderer.sharedMesh;
  if (mesh.name != "Stickman" || _skin.size() != sf::Mesh::kBoneCount) return;
  // A figure without a live animator is a ragdoll: its bones are where physics put them.
  sf::Animator* animator = AnimatorOf(renderer);
  if (animator == nullptr || !animator->isActiveAndEnabled()) return;
  const sf::AnimatorState* state = animator->currentState();
  if (state == nullptr) return;
  const std::string& name = state->motion.name.empty() ? state->name : state->motion.name;
  const float phase = state->motion.length > 0 ? animator->normalizedTime()
                                               : Fract(animator->stateTime() / kCycleSeconds);
  const StickmanPose pose =
      StickmanPose::For(StickmanPose::MotionFromName(name), phase, mesh.bounds().max().y);
  // Each bone turns about its joint: undo the bind pose, turn, bind again. The body placement
  // applies in the renderer's own space.
  const glm::mat4& own = renderer.transform().localToWorldMatrix();
  const glm::mat4 body = own * pose.body * glm::inverse(own);
  for (size_t b = 0; b < _skin.size(); ++b) {
    const glm::mat4& bind = renderer.bindPose(b);
    _skin[b] = body * _skin[b] * glm::inverse(bind) * glm::mat4_cast(pose.bones[b]) * bind;
  }
}

void GlRenderer::UseMeshProgram(const GlProgram& program, const MeshUniforms& uniforms,
                                const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                                const glm::vec3& fogColor) const {
  program.Use();
  glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  const glm::vec3 direction = glm::normalize(lighting.direction);
  glUniform3fv(uniforms.lightDirection, 1, glm::value_ptr(direction));
  glUniform3fv(uniforms.lightColor, 1, glm::value_ptr(lighting.color));
  glUniform3fv(uniforms.ambient, 1, glm::value_ptr(lighting.ambient));
  glUniform3fv(uniforms.cameraPosition, 1, glm::value_ptr(cameraPosition));
  glUniform3fv(uniforms.fogColor, 1, glm::value_ptr(fogColor));
  glUniform2f(uniforms.fogRange, lighting.fogStart, lighting.fogEnd);
}

void GlRenderer::DrawBatches(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                             const glm::vec3& fogColor, bool transparent) {
  const size_t skinnedFirst = transparent ? _opaqueSkinnedIndices : 0;
  const size_t skinnedEnd = transparent ? _skinnedIndices.size() : _opaqueSkinnedIndices;
  UseMeshProgram(_meshProgram, _meshUniforms, viewProjection, cameraPosition, fogColor);
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  for (const Batch& batch : _batches) {
    if (batch.transparent != transparent) continue;
    glBindVertexArray(batch.gl->vertexArray);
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
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(skinnedEnd - skinnedFirst), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(skinnedFirst * sizeof(uint32_t)));
    ++_stats.drawCalls;
  }
}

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
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  ++_stats.drawCalls;
}

}  // namespace stickfall
