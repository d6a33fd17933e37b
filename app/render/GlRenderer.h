#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/GlInterfacePass.h"
#include "app/render/BlobShadows.h"
#include "app/render/FigureSkinning.h"
#include "app/render/GlMeshCache.h"
#include "app/render/GlProgram.h"
#include "app/render/RenderStats.h"
#include "app/window/ScreenViewport.h"
#include "engine/core/EngineSystem.h"
#include "engine/render/Frustum.h"

namespace sf {
class Engine;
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

// Draws what the engine holds, in step 8 of the frame (it is an engine system, added after every
// other one): the main camera's view of every active mesh and skinned mesh renderer whose box in
// the world is in view, lit and fogged, with a soft shadow on the ground under each figure and
// prop (BlobShadows); the particles; the world-space canvases; then the screen canvases over
// everything.
//
// Renderers that share a mesh are drawn in one instanced call whatever their colours: a
// material is only colours, so each instance carries its own. Skinned figures (stickmen,
// ragdolls) are posed from their animator's state and skinned on the CPU into one vertex stream
// drawn in one call for all of them (FigureSkinning says why). Transparent colours (alpha below
// 1) are drawn after the opaque ones, blended. Buffers have fixed sizes made before the first
// frame; what does not fit is left out and logged once, so a frame never allocates.
class GlRenderer : public sf::EngineSystem {
 public:
  static constexpr int kMaxInstances = 1 << 15;
  // Skinned figures are posed on the CPU into one stream per frame (see Draw's note).
  static constexpr int kMaxSkinnedVertices = 1 << 19;
  static constexpr int kMaxSkinnedIndices = 1 << 20;
  static constexpr int kMaxParticles = 1 << 14;
  static constexpr int kMaxInterfaceQuads = GlInterfacePass::kMaxQuads;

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
  // Skinned figures farther than these from the camera are drawn with coarser stand-ins
  // (GlMeshCache::LowDetail levels 1 and 2); at a phone's size they look the same and cost a
  // fraction of the triangles. The distances are a full-sized figure's (kFigureHeight): a
  // smaller one is as far as it looks, its distance over its share of that height.
  static constexpr float kFigureHeight = 1.8f;
  float lowDetailDistance = 14.0f;
  float farDetailDistance = 30.0f;
  const RenderStats& stats() const { return _stats; }
  ShadowSettings& shadows() { return _shadows.settings; }

 private:
  struct MeshItem {
    const sf::Mesh* mesh;  // what is drawn: the renderer's mesh or its low-detail stand-in
    const sf::Renderer* renderer;
    bool skinned;
    bool transparent;
    // The draw order's keys: the plain mesh's upload serial (0 for figures, which are not
    // grouped), then the place in the scene's list. Addresses would order them differently
    // from run to run, and with them the blending of overlapping shadows and glass.
    uint32_t group;
    uint32_t order;
  };
  // Plain renderers that share a mesh: instances [first, first + count).
  struct Batch {
    const GlMesh* gl;
    int first;
    int count;
    bool transparent;
  };
  struct Instance {
    glm::mat4 matrix;
    glm::vec4 color;
  };
  using SkinnedVertex = FigureSkinning::Vertex;

  void CollectScene();
  void BuildBatches();
  void AddSkinned(const MeshItem& item);
  // Which stand-in (GlMeshCache::LowDetail) a figure whose box in the world is `box` shows.
  int DetailLevel(const sf::Bounds& box) const;
  void DrawBatches(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                   const glm::vec3& fogColor, bool transparent);
  void DrawParticles(const glm::mat4& viewProjection, const glm::mat4& view);
  void Dropped(const char* what);

  sf::Engine& _engine;
  ScreenViewport _viewport;
  RenderStats _stats;
  bool _ready = false;
  bool _dropReported = false;

  // The two mesh programs share the fragment stage and its uniforms.
  struct MeshUniforms {
    int viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1,
        cameraPosition = -1, fogColor = -1, fogRange = -1;
  };
  void UseMeshProgram(const GlProgram& program, const MeshUniforms& uniforms,
                      const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                      const glm::vec3& fogColor) const;

  GlProgram _meshProgram, _skinnedProgram, _particleProgram;
  MeshUniforms _meshUniforms, _skinnedUniforms;
  int _uParticleViewProjection = -1, _uCameraRight = -1, _uCameraUp = -1;
  GlMeshCache _meshes;
  GlInterfacePass _interface;  // the canvases: world-space ones in the 3D pass, screen ones last
  BlobShadows _shadows;
  sf::Frustum _view;  // the main camera's, this frame
  glm::vec3 _cameraPosition{0};

  unsigned _instanceBuffer = 0;
  unsigned _skinnedArray = 0, _skinnedBuffer = 0, _skinnedIndexBuffer = 0;
  unsigned _particleArray = 0, _particleBuffer = 0;

  // Reused every frame; sized before the first (up to 8192 renderers).
  std::vector<MeshItem> _items;
  std::vector<Batch> _batches;
  std::vector<Instance> _instances;
  FigureSkinning _figures{kMaxSkinnedVertices, kMaxSkinnedIndices};
  size_t _opaqueSkinnedIndices = 0;  // the opaque figures' indices come first
  std::vector<glm::vec4> _particleData;  // centre and size, colour: two per particle
};

}  // namespace stickfall
