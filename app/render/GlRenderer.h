#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/FontAtlas.h"
#include "app/render/GlMeshCache.h"
#include "app/render/GlProgram.h"
#include "app/window/ScreenViewport.h"
#include "engine/core/EngineSystem.h"

namespace sf {
class Canvas;
class Engine;
class Graphic;
class Mesh;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace sf

namespace stickfall {

// The scene's one light. Distance fog fades towards the main camera's background colour.
struct Lighting {
  glm::vec3 direction{0.35f, -0.85f, 0.4f};  // the way the light travels
  glm::vec3 color{0.75f, 0.72f, 0.66f};
  glm::vec3 ambient{0.42f, 0.45f, 0.52f};
  float fogStart = 35.0f;
  float fogEnd = 140.0f;
};

// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;    // meshes drawn
  int particles = 0;
  int interfaceQuads = 0;
  int dropped = 0;      // instances, particles or quads a full buffer had no room for
};

// Draws what the engine holds, in step 8 of the frame (it is an engine system, added after every
// other one): the main camera's view of every active mesh and skinned mesh renderer, lit and
// fogged; the particles; the world-space canvases; then the screen canvases over everything.
//
// Renderers that share a mesh are drawn in one instanced call whatever their colours: a
// material is only colours, so each instance carries its own. Transparent colours (alpha below 1)
// are drawn after the opaque ones, blended, in a second call per mesh. Stickmen are posed here
// from their animator's state. Buffers have fixed sizes made before the first frame; what does
// not fit is left out and logged once, so a frame never allocates.
class GlRenderer : public sf::EngineSystem {
 public:
  static constexpr int kMaxInstanceTexels = 1 << 18;
  static constexpr int kMaxParticles = 1 << 14;
  static constexpr int kMaxInterfaceQuads = 1 << 14;

  explicit GlRenderer(sf::Engine& engine);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs the window's GL context to be current. False, logged, when a program does not build.
  bool Init();
  // Where the screen goes in the window; the runner sets it when the window or screen changes.
  void SetViewport(const ScreenViewport& viewport) { _viewport = viewport; }
  const ScreenViewport& viewport() const { return _viewport; }

  void Draw() override;

  Lighting lighting;
  const RenderStats& stats() const { return _stats; }

 private:
  struct MeshItem {
    const sf::Mesh* mesh;
    const sf::Renderer* renderer;
    bool skinned;
    bool transparent;
  };
  struct Batch {
    const sf::Mesh* mesh;
    int firstTexel;
    int count;
    int stride;
    bool transparent;
  };
  struct UiVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    float glyph;
  };

  void CollectScene();
  void BuildBatches();
  int WriteInstance(const MeshItem& item);
  void WriteSkin(const sf::SkinnedMeshRenderer& renderer);
  void DrawBatches(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                   const glm::vec3& fogColor, bool transparent);
  void DrawParticles(const glm::mat4& viewProjection, const glm::mat4& view);
  void AddCanvas(sf::Canvas& canvas);
  void AddGraphic(sf::Graphic& graphic);
  void AddQuad(const glm::mat4& toWorld, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
               glm::vec2 uvMax, const glm::vec4& color, bool glyph);
  void DrawInterface(size_t first, size_t end, const glm::mat4& matrix, bool depthTest);
  void Dropped(const char* what);

  sf::Engine& _engine;
  ScreenViewport _viewport;
  RenderStats _stats;
  bool _ready = false;
  bool _dropReported = false;

  GlProgram _meshProgram, _particleProgram, _uiProgram;
  int _uFirst = -1, _uStride = -1, _uMeshViewProjection = -1, _uLightDirection = -1,
      _uLightColor = -1, _uAmbient = -1, _uCameraPosition = -1, _uFogColor = -1,
      _uFogRange = -1;
  int _uParticleViewProjection = -1, _uCameraRight = -1, _uCameraUp = -1;
  int _uUiMatrix = -1;
  GlMeshCache _meshes;
  FontAtlas _atlas;

  unsigned _instanceBuffer = 0, _instanceTexture = 0;
  unsigned _particleArray = 0, _particleBuffer = 0;
  unsigned _uiArray = 0, _uiBuffer = 0, _uiIndexBuffer = 0;

  // Reused every frame; sized before the first.
  std::vector<MeshItem> _items;
  std::vector<Batch> _batches;
  std::vector<glm::vec4> _texels;
  std::vector<glm::mat4> _skin;
  std::vector<glm::vec4> _particleData;  // centre and size, colour: two per particle
  std::vector<UiVertex> _ui;
  std::vector<sf::Canvas*> _canvases;
  size_t _worldUiEnd = 0;
};

}  // namespace stickfall
