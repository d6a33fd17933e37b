#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/FontAtlas.h"
#include "app/render/GlProgram.h"
#include "app/render/RenderStats.h"
#include "app/render/SpriteAtlas.h"

namespace sf {
class Canvas;
class Graphic;
class Image;
class Screen;
}  // namespace sf

namespace stickfall {

// The interface half of the renderer: every canvas's images and texts as textured quads in one
// stream, built once per frame before anything is drawn. World-space canvases and the
// screen-space-camera canvases (on their plane in front of their camera) come first in the stream
// and are drawn inside the 3D pass, depth-tested against the scene; the overlays follow and are
// drawn last, over everything, in the screen's pixels.
//
// Images with a sprite sample the sprite atlas (every picture in one texture), texts the font
// atlas; both are bound together, so the quads of all canvases of one kind go in one call.
//
// The vertex buffer has a fixed size made before the first frame; quads past it are left out,
// counted in the stats and logged once.
class GlInterfacePass {
 public:
  static constexpr int kMaxQuads = 1 << 14;

  GlInterfacePass();
  ~GlInterfacePass();
  GlInterfacePass(const GlInterfacePass&) = delete;
  GlInterfacePass& operator=(const GlInterfacePass&) = delete;

  // Needs the GL context to be current. False, logged, when the program does not build. The
  // sprites are read from the resource root's "Sprites" folder.
  bool Init();
  const SpriteAtlas& sprites() const { return _sprites; }

  // Lays out every canvas and fills the stream; counts its quads and drops in `stats`.
  void Collect(RenderStats& stats);
  // The world-space canvases, seen through the camera; depth-tested, blending left as it is.
  void DrawWorld(const glm::mat4& viewProjection, RenderStats& stats);
  // The screen canvases in the screen's pixels (origin bottom-left), without depth.
  void DrawScreen(const sf::Screen& screen, RenderStats& stats);

 private:
  // What the fragment stage does with a quad: its colour alone, a glyph's distance field, or
  // the sprite's pixels times the colour.
  enum Kind { kPlain = 0, kGlyph = 1, kSprite = 2 };
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    float kind;
  };

  // A screen-space-camera canvas with an enabled camera: the map from its screen pixels to its
  // plane in the world. False for every other canvas (a camera canvas without a camera is drawn
  // as an overlay).
  static bool CameraPlacement(const sf::Canvas& canvas, glm::mat4& placement);
  // `placement` takes the canvas's own world positions to where it is drawn.
  void AddCanvas(sf::Canvas& canvas, const glm::mat4& placement, RenderStats& stats);
  void AddGraphic(sf::Graphic& graphic, RenderStats& stats);
  // uvMin is the texture coordinate at the quad's top-left corner, uvMax at its bottom-right.
  void AddQuad(const glm::mat4& toWorld, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
               glm::vec2 uvMax, const glm::vec4& color, Kind kind, RenderStats& stats);
  void AddImage(sf::Image& image, const glm::mat4& toWorld, const glm::vec2* offsets,
                const glm::vec4* colors, int copies, RenderStats& stats);
  void Draw(size_t first, size_t end, const glm::mat4& matrix, bool depthTest,
            RenderStats& stats);

  bool _ready = false;
  bool _dropReported = false;
  GlProgram _program;
  int _uMatrix = -1;
  FontAtlas _atlas;
  SpriteAtlas _sprites;
  unsigned _array = 0, _buffer = 0, _indexBuffer = 0;

  // Reused every frame; sized before the first (up to 64 canvases).
  std::vector<Vertex> _vertices;
  std::vector<sf::Canvas*> _canvases;
  size_t _worldEnd = 0;  // the world and camera canvases' vertices are [0, _worldEnd)
  glm::mat4 _placement{1};  // of the canvas being added
};

}  // namespace stickfall
