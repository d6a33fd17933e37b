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
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace stickfall {
namespace {

glm::vec4 ColorOf(const sf::Renderer& renderer) {
  const sf::Material* material = renderer.sharedMaterial();
  // Asking for a missing colour logs; a renderer without one is drawn white, quietly, each frame.
  if (material == nullptr || !material->HasColor(sf::Material::kBaseColor)) return glm::vec4(1);
  return material->color().vec4();
}

int BoneCount(const sf::Mesh& mesh) {
  return mesh.skinned() ? std::max(1, static_cast<int>(mesh.bindPoses.size())) : 1;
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

float Fract(double value) { return static_cast<float>(value - std::floor(value)); }

// Seconds of one run or limp cycle when the motion's clip gives no length.
constexpr double kCycleSeconds = 0.7;

}  // namespace

GlRenderer::GlRenderer(sf::Engine& engine) : _engine(engine) {
  _items.reserve(8192);
  _batches.reserve(256);
  _texels.reserve(kMaxInstanceTexels);
  _skin.reserve(64);
  _particleData.reserve(static_cast<size_t>(kMaxParticles) * 2);
  _ui.reserve(static_cast<size_t>(kMaxInterfaceQuads) * 4);
  _canvases.reserve(64);
}

GlRenderer::~GlRenderer() {
  if (!_ready) return;
  glDeleteTextures(1, &_instanceTexture);
  const unsigned buffers[] = {_instanceBuffer, _particleBuffer, _uiBuffer, _uiIndexBuffer};
  glDeleteBuffers(4, buffers);
  const unsigned arrays[] = {_particleArray, _uiArray};
  glDeleteVertexArrays(2, arrays);
}

bool GlRenderer::Init() {
  if (!_meshProgram.Build("meshes", shaders::kMeshVertex, shaders::kMeshFragment) ||
      !_particleProgram.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment) ||
      !_uiProgram.Build("interface", shaders::kUiVertex, shaders::kUiFragment)) {
    return false;
  }
  _uFirst = _meshProgram.Uniform("u_first");
  _uStride = _meshProgram.Uniform("u_stride");
  _uMeshViewProjection = _meshProgram.Uniform("u_viewProjection");
  _uLightDirection = _meshProgram.Uniform("u_lightDirection");
  _uLightColor = _meshProgram.Uniform("u_lightColor");
  _uAmbient = _meshProgram.Uniform("u_ambient");
  _uCameraPosition = _meshProgram.Uniform("u_cameraPosition");
  _uFogColor = _meshProgram.Uniform("u_fogColor");
  _uFogRange = _meshProgram.Uniform("u_fogRange");
  _meshProgram.Use();
  glUniform1i(_meshProgram.Uniform("u_instances"), 0);
  _uParticleViewProjection = _particleProgram.Uniform("u_viewProjection");
  _uCameraRight = _particleProgram.Uniform("u_cameraRight");
  _uCameraUp = _particleProgram.Uniform("u_cameraUp");
  _uUiMatrix = _uiProgram.Uniform("u_matrix");
  _uiProgram.Use();
  glUniform1i(_uiProgram.Uniform("u_atlas"), 1);

  glGenBuffers(1, &_instanceBuffer);
  glBindBuffer(GL_TEXTURE_BUFFER, _instanceBuffer);
  glBufferData(GL_TEXTURE_BUFFER, kMaxInstanceTexels * sizeof(glm::vec4), nullptr, GL_STREAM_DRAW);
  glGenTextures(1, &_instanceTexture);
  glBindTexture(GL_TEXTURE_BUFFER, _instanceTexture);
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, _instanceBuffer);

  glGenVertexArrays(1, &_particleArray);
  glBindVertexArray(_particleArray);
  glGenBuffers(1, &_particleBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
  glBufferData(GL_ARRAY_BUFFER, kMaxParticles * 2 * sizeof(glm::vec4), nullptr, GL_STREAM_DRAW);
  for (GLuint attribute = 0; attribute < 2; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4),
                          reinterpret_cast<const void*>(attribute * sizeof(glm::vec4)));
    glVertexAttribDivisor(attribute, 1);
  }

  glGenVertexArrays(1, &_uiArray);
  glBindVertexArray(_uiArray);
  glGenBuffers(1, &_uiBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
  glBufferData(GL_ARRAY_BUFFER, kMaxInterfaceQuads * 4 * sizeof(UiVertex), nullptr,
               GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, glyph)));
  std::vector<uint32_t> quadIndices(static_cast<size_t>(kMaxInterfaceQuads) * 6);
  for (uint32_t q = 0; q < static_cast<uint32_t>(kMaxInterfaceQuads); ++q) {
    const uint32_t v = q * 4;
    const uint32_t six[] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(six, six + 6, quadIndices.begin() + q * 6);
  }
  glGenBuffers(1, &_uiIndexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint32_t)),
               quadIndices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);

  _atlas.Init();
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

  _canvases.clear();
  sf::Canvas::GetCanvases(_canvases);
  _ui.clear();
  for (sf::Canvas* canvas : _canvases) {
    if (canvas->renderMode == sf::RenderMode::WorldSpace) AddCanvas(*canvas);
  }
  _worldUiEnd = _ui.size();
  for (sf::Canvas* canvas : _canvases) {
    if (canvas->renderMode != sf::RenderMode::WorldSpace) AddCanvas(*canvas);
  }
  if (!_ui.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, kMaxInterfaceQuads * 4 * sizeof(UiVertex), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_ui.size() * sizeof(UiVertex)),
                    _ui.data());
  }

  if (camera != nullptr) {
    const glm::mat4 view = camera->worldToCameraMatrix();
    const glm::mat4 viewProjection = camera->projectionMatrix() * view;
    const glm::vec3 cameraPosition = camera->transform().position();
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
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(viewProjection, cameraPosition, glm::vec3(background), true);
    glDisable(GL_CULL_FACE);
    DrawInterface(0, _worldUiEnd, viewProjection, true);
    DrawParticles(viewProjection, view);
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const glm::mat4 screenMatrix = glm::ortho(0.0f, static_cast<float>(screen.width()), 0.0f,
                                            static_cast<float>(screen.height()), -1e5f, 1e5f);
  DrawInterface(_worldUiEnd, _ui.size(), screenMatrix, false);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void GlRenderer::CollectScene() {
  _items.clear();
  _particleData.clear();
  for (const auto& object : _engine.objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (!component->isActiveAndEnabled()) continue;
      if (auto* meshRenderer = dynamic_cast<const sf::MeshRenderer*>(component.get())) {
        if (const sf::Mesh* mesh = meshRenderer->mesh()) {
          _items.push_back({mesh, meshRenderer, false, ColorOf(*meshRenderer).a < 0.999f});
        }
      } else if (auto* skinned = dynamic_cast<const sf::SkinnedMeshRenderer*>(component.get())) {
        if (skinned->sharedMesh != nullptr) {
          _items.push_back({skinned->sharedMesh, skinned, true, ColorOf(*skinned).a < 0.999f});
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
  std::sort(_items.begin(), _items.end(), [](const MeshItem& a, const MeshItem& b) {
    if (a.transparent != b.transparent) return b.transparent;
    return std::less<const sf::Mesh*>()(a.mesh, b.mesh);
  });
  _batches.clear();
  _texels.clear();
  for (const MeshItem& item : _items) {
    const int stride = 1 + 4 * BoneCount(*item.mesh);
    if (static_cast<int>(_texels.size()) + stride > kMaxInstanceTexels) {
      Dropped("instance");
      break;
    }
    if (_batches.empty() || _batches.back().mesh != item.mesh ||
        _batches.back().transparent != item.transparent) {
      _batches.push_back({item.mesh, static_cast<int>(_texels.size()), 0, stride, item.transparent});
    }
    WriteInstance(item);
    ++_batches.back().count;
  }
  _stats.instances = static_cast<int>(_items.size());
  if (_texels.empty()) return;
  glBindBuffer(GL_TEXTURE_BUFFER, _instanceBuffer);
  glBufferData(GL_TEXTURE_BUFFER, kMaxInstanceTexels * sizeof(glm::vec4), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(_texels.size() * sizeof(glm::vec4)),
                  _texels.data());
}

int GlRenderer::WriteInstance(const MeshItem& item) {
  _texels.push_back(ColorOf(*item.renderer));
  const int bones = BoneCount(*item.mesh);
  if (!item.skinned) {
    // A skinned mesh shown by a plain renderer: every bone follows the object.
    const glm::mat4& world = item.renderer->transform().localToWorldMatrix();
    for (int b = 0; b < bones; ++b) {
      for (int c = 0; c < 4; ++c) _texels.push_back(world[c]);
    }
    return bones;
  }
  WriteSkin(static_cast<const sf::SkinnedMeshRenderer&>(*item.renderer));
  for (int b = 0; b < bones; ++b) {
    const glm::mat4& m = b < static_cast<int>(_skin.size())
                             ? _skin[b]
                             : item.renderer->transform().localToWorldMatrix();
    for (int c = 0; c < 4; ++c) _texels.push_back(m[c]);
  }
  return bones;
}

void GlRenderer::WriteSkin(const sf::SkinnedMeshRenderer& renderer) {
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
    const glm::mat4& bind = mesh.bindPoses[b];
    _skin[b] = body * _skin[b] * glm::inverse(bind) * glm::mat4_cast(pose.bones[b]) * bind;
  }
}

void GlRenderer::DrawBatches(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                             const glm::vec3& fogColor, bool transparent) {
  bool prepared = false;
  for (const Batch& batch : _batches) {
    if (batch.transparent != transparent) continue;
    const GlMesh* gl = _meshes.Get(*batch.mesh);
    if (gl == nullptr) continue;
    if (!prepared) {
      prepared = true;
      _meshProgram.Use();
      glUniformMatrix4fv(_uMeshViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      const glm::vec3 direction = glm::normalize(lighting.direction);
      glUniform3fv(_uLightDirection, 1, glm::value_ptr(direction));
      glUniform3fv(_uLightColor, 1, glm::value_ptr(lighting.color));
      glUniform3fv(_uAmbient, 1, glm::value_ptr(lighting.ambient));
      glUniform3fv(_uCameraPosition, 1, glm::value_ptr(cameraPosition));
      glUniform3fv(_uFogColor, 1, glm::value_ptr(fogColor));
      glUniform2f(_uFogRange, lighting.fogStart, lighting.fogEnd);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_BUFFER, _instanceTexture);
    }
    glUniform1i(_uFirst, batch.firstTexel);
    glUniform1i(_uStride, batch.stride);
    glBindVertexArray(gl->vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, gl->indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
    ++_stats.drawCalls;
  }
}

void GlRenderer::DrawParticles(const glm::mat4& viewProjection, const glm::mat4& view) {
  const int count = static_cast<int>(_particleData.size() / 2);
  if (count == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
  glBufferData(GL_ARRAY_BUFFER, kMaxParticles * 2 * sizeof(glm::vec4), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(_particleData.size() * sizeof(glm::vec4)),
                  _particleData.data());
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

void GlRenderer::AddCanvas(sf::Canvas& canvas) {
  canvas.UpdateLayout();
  for (const sf::Ref<sf::Graphic>& ref : canvas.graphics()) {
    sf::Graphic* graphic = ref.Get();
    if (graphic != nullptr && graphic->isActiveAndEnabled()) AddGraphic(*graphic);
  }
}

void GlRenderer::AddQuad(const glm::mat4& toWorld, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                         glm::vec2 uvMax, const glm::vec4& color, bool glyph) {
  if (_ui.size() + 4 > _ui.capacity()) {
    Dropped("interface");
    return;
  }
  const float g = glyph ? 1.0f : 0.0f;
  // Corners counter-clockwise from the bottom-left; a glyph's texture rows run top-down.
  _ui.push_back({glm::vec3(toWorld * glm::vec4(min.x, min.y, 0, 1)), {uvMin.x, uvMax.y}, color, g});
  _ui.push_back({glm::vec3(toWorld * glm::vec4(max.x, min.y, 0, 1)), {uvMax.x, uvMax.y}, color, g});
  _ui.push_back({glm::vec3(toWorld * glm::vec4(max.x, max.y, 0, 1)), {uvMax.x, uvMin.y}, color, g});
  _ui.push_back({glm::vec3(toWorld * glm::vec4(min.x, max.y, 0, 1)), {uvMin.x, uvMin.y}, color, g});
  ++_stats.interfaceQuads;
}

void GlRenderer::AddGraphic(sf::Graphic& graphic) {
  if (graphic.color.a <= 0.0f) return;
  const glm::mat4& toWorld = graphic.transform().localToWorldMatrix();
  // Effects are copies drawn behind the graphic: a shadow once, an outline four times.
  glm::vec2 offsets[5];
  glm::vec4 offsetColors[5];
  int copies = 0;
  if (const sf::Shadow* shadow = graphic.GetComponent<sf::Shadow>();
      shadow != nullptr && shadow->isActiveAndEnabled()) {
    offsets[copies] = shadow->effectDistance;
    offsetColors[copies++] = shadow->effectColor * glm::vec4(1, 1, 1, graphic.color.a);
  }
  if (const sf::Outline* outline = graphic.GetComponent<sf::Outline>();
      outline != nullptr && outline->isActiveAndEnabled()) {
    const glm::vec2 d = outline->effectDistance;
    const glm::vec4 c = outline->effectColor * glm::vec4(1, 1, 1, graphic.color.a);
    for (const glm::vec2 sign : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1),
                                 glm::vec2(-1, -1)}) {
      offsets[copies] = d * sign;
      offsetColors[copies++] = c;
    }
  }
  offsets[copies] = glm::vec2(0);
  offsetColors[copies] = graphic.color;

  if (auto* image = dynamic_cast<sf::Image*>(&graphic)) {
    const sf::Rect drawn = image->DrawnRect();
    if (drawn.width <= 0 || drawn.height <= 0) return;
    for (int i = 0; i <= copies; ++i) {
      AddQuad(toWorld, drawn.min() + offsets[i], drawn.max() + offsets[i], {}, {}, offsetColors[i],
              false);
    }
    return;
  }
  auto* text = dynamic_cast<sf::Text*>(&graphic);
  if (text == nullptr) return;
  const sf::Font* font = text->fontUsed();
  if (font == nullptr || text->text.empty()) return;
  const sf::TextLayout& layout = text->Layout();
  const FontAtlas::GlyphSet& glyphs = _atlas.Glyphs(*font);
  const float size = static_cast<float>(layout.fontSize);
  const float scale = size / FontAtlas::kBakePixels;
  for (int i = 0; i <= copies; ++i) {
    for (const sf::TextLine& line : layout.lines) {
      const std::string_view bytes = std::string_view(text->text).substr(line.begin, line.end - line.begin);
      float pen = line.x;
      char32_t previous = 0;
      for (size_t at = 0; at < bytes.size();) {
        const char32_t codepoint = sf::Font::DecodeUtf8(bytes, at);
        if (previous != 0) pen += font->Kerning(previous, codepoint, size);
        if (const AtlasGlyph* glyph = glyphs.Find(codepoint); glyph != nullptr && glyph->drawn) {
          const glm::vec2 min(pen + glyph->left * scale,
                              line.baseline + (glyph->top - glyph->height) * scale);
          const glm::vec2 max = min + glm::vec2(glyph->width, glyph->height) * scale;
          AddQuad(toWorld, min + offsets[i], max + offsets[i], {glyph->u0, glyph->v0},
                  {glyph->u1, glyph->v1}, offsetColors[i], true);
        }
        pen += font->Advance(codepoint, size);
        previous = codepoint;
      }
    }
  }
}

void GlRenderer::DrawInterface(size_t first, size_t end, const glm::mat4& matrix, bool depthTest) {
  if (end <= first) return;
  _uiProgram.Use();
  glUniformMatrix4fv(_uUiMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, _atlas.texture());
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glBindVertexArray(_uiArray);
  const GLsizei indices = static_cast<GLsizei>((end - first) / 4 * 6);
  glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first / 4 * 6 * sizeof(uint32_t)));
  ++_stats.drawCalls;
}

}  // namespace stickfall
