/*
 * Gathers the images and texts of all canvases into one stream of quads and draws it in at most
 * two calls. After Init, each frame calls Collect, which lays out the canvases, fills the stream
 * and uploads it, then DrawWorld and DrawScreen. _worldEnd splits the stream: quads before it are
 * in world space and depth-tested, those after it are in screen pixels and simply painted in
 * order. Both parts share one program, one index buffer and the two atlases, so only the matrix
 * and the depth test differ.
 */
#include "app/render/GlInterfacePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/render/Shaders.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/services/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace stickfall {

// AddQuad takes this reservation as its hard limit, so the stream does not reallocate while a
// frame is gathered. The index buffer is sized from the same constant.
GlInterfacePass::GlInterfacePass() {
  _vertices.reserve(static_cast<size_t>(kMaxQuads) * 4);
  _canvases.reserve(64);
}

GlInterfacePass::~GlInterfacePass() {
  if (!_ready) return;
  const unsigned buffers[] = {_buffer, _indexBuffer};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &_array);
}

bool GlInterfacePass::Init() {
  if (!_program.Build("interface", shaders::kUiVertex, shaders::kUiFragment)) return false;
  _uMatrix = _program.Uniform("u_matrix");
  // glUniform1i writes to the program in use, so this has to come before the samplers are set.
  // Their values 1 and 2 are the texture units Draw binds the atlases to.
  _program.Use();
  glUniform1i(_program.Uniform("u_atlas"), 1);
  glUniform1i(_program.Uniform("u_sprites"), 2);

  glGenVertexArrays(1, &_array);
  glBindVertexArray(_array);
  glGenBuffers(1, &_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, kind)));
  // The indices never change, as each quad is four vertices in a row: quad 2 owns vertices 8 to 11
  // and gets 8, 9, 10 and 8, 10, 11.
  std::vector<uint32_t> quadIndices(static_cast<size_t>(kMaxQuads) * 6);
  for (uint32_t q = 0; q < static_cast<uint32_t>(kMaxQuads); ++q) {
    const uint32_t v = q * 4;
    const uint32_t six[] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(six, six + 6, quadIndices.begin() + q * 6);
  }
  glGenBuffers(1, &_indexBuffer);
  // The vertex array remembers the index buffer bound while it is itself bound, which is why it is
  // released only after this; Draw then binds the array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint32_t)),
               quadIndices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);

  _atlas.Init();
  _sprites.Init(sf::Resources::Root());
  _ready = true;
  return true;
}

// The stream and the split are reset before the _ready test, so after a failed Init both draws
// find an empty range and return. Glyphs of a font seen for the first time are baked during this
// pass, before anything is drawn from the atlas.
void GlInterfacePass::Collect(RenderStats& stats) {
  _vertices.clear();
  _worldEnd = 0;
  if (!_ready) return;
  _canvases.clear();
  sf::Canvas::GetCanvases(_canvases);
  glm::mat4 placement;
  for (sf::Canvas* canvas : _canvases) {
    if (canvas->renderMode == sf::RenderMode::WorldSpace) AddCanvas(*canvas, glm::mat4(1), stats);
  }
  // Camera canvases go in the world part of the stream, drawn with the world canvases in one
  // call: in the scene, nearer objects cover them.
  for (sf::Canvas* canvas : _canvases) {
    // A camera canvas whose camera is missing or disabled is refused here and picked up by the
    // loop below, which draws it straight on the screen.
    if (CameraPlacement(*canvas, placement)) AddCanvas(*canvas, placement, stats);
  }
  _worldEnd = _vertices.size();
  for (sf::Canvas* canvas : _canvases) {
    if (canvas->renderMode != sf::RenderMode::WorldSpace && !CameraPlacement(*canvas, placement)) {
      AddCanvas(*canvas, glm::mat4(1), stats);
    }
  }
  if (!_vertices.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // Sent at the size it has: orphaning the whole capacity each frame makes the software driver
    // clear memory it never draws from.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
  }
}

// Camera canvases were placed in the world by the camera as it stood during Collect; if it moves
// before this call, they slip out of its view.
void GlInterfacePass::DrawWorld(const glm::mat4& viewProjection, RenderStats& stats) {
  Draw(0, _worldEnd, viewProjection, true, stats);
}

// One unit is one pixel, with the origin at the bottom-left. The wide depth range keeps elements
// that are turned or moved along z from being clipped.
void GlInterfacePass::DrawScreen(const sf::Screen& screen, RenderStats& stats) {
  const glm::mat4 matrix = glm::ortho(0.0f, static_cast<float>(screen.width()), 0.0f,
                                      static_cast<float>(screen.height()), -1e5f, 1e5f);
  Draw(_worldEnd, _vertices.size(), matrix, false, stats);
}

// Fills `placement` and returns true only for a camera canvas with a live camera; on false the
// matrix is left untouched. Collect relies on asking twice with the same answer, so that a canvas
// lands in exactly one part of the stream.
bool GlInterfacePass::CameraPlacement(const sf::Canvas& canvas, glm::mat4& placement) {
  if (canvas.renderMode != sf::RenderMode::ScreenSpaceCamera) return false;
  const sf::Camera* camera = canvas.worldCamera.Get();
  if (camera == nullptr || !camera->isActiveAndEnabled()) return false;
  // Kept a little inside the clip planes, where a plane exactly on one would flicker.
  const float nearest = camera->nearClipPlane * 1.01f, farthest = camera->farClipPlane * 0.99f;
  // With clip planes 0.3 and 100, a planeDistance of 100 becomes 99 and one of 0 becomes 0.303.
  // The inner max keeps the bounds in order, which std::clamp requires: planes both at 10 would
  // otherwise give 10.1 and 9.9.
  const float distance = std::clamp(canvas.planeDistance, nearest, std::max(nearest, farthest));
  // The canvas lays its elements out in screen pixels; the plane at that distance that fills the
  // camera's view takes each pixel to the world point the camera sees there, an affine map.
  const glm::vec3 origin = camera->ScreenToWorldPoint(glm::vec3(0, 0, distance));
  // The world steps for one pixel to the right and one up become the matrix's first two columns.
  const glm::vec3 right = camera->ScreenToWorldPoint(glm::vec3(1, 0, distance)) - origin;
  const glm::vec3 up = camera->ScreenToWorldPoint(glm::vec3(0, 1, distance)) - origin;
  // The zero third column drops an element's own z, so the whole canvas lies on one plane. It also
  // means that this matrix has no inverse.
  placement = glm::mat4(glm::vec4(right, 0), glm::vec4(up, 0), glm::vec4(0), glm::vec4(origin, 1));
  return true;
}

void GlInterfacePass::AddCanvas(sf::Canvas& canvas, const glm::mat4& placement,
                                RenderStats& stats) {
  // The layout has to be current before any rectangle or transform is read. _placement then stays
  // set for each AddGraphic call of this canvas.
  canvas.UpdateLayout();
  _placement = placement;
  for (const sf::Ref<sf::Graphic>& ref : canvas.graphics()) {
    sf::Graphic* graphic = ref.Get();
    if (graphic != nullptr && graphic->isActiveAndEnabled()) AddGraphic(*graphic, stats);
  }
}

void GlInterfacePass::AddQuad(const glm::mat4& toWorld, glm::vec2 min, glm::vec2 max,
                              glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                              Kind kind, RenderStats& stats) {
  // A quad is dropped whole, never in part: Draw turns vertex positions into index positions by
  // dividing by four.
  if (_vertices.size() + 4 > _vertices.capacity()) {
    ++stats.dropped;
    if (!_dropReported) {
      _dropReported = true;
      sf::Log::Error("Renderer: the interface buffer is full; what does not fit is not drawn");
    }
    return;
  }
  // The kind travels as a float because attribute 3 is one. In the corners below, the top of the
  // texture rectangle, uvMin.y, goes with the upper edge, max.y.
  const float g = static_cast<float>(kind);
  // Corners counter-clockwise from the bottom-left; the atlases' rows run top-down.
  _vertices.push_back({glm::vec3(toWorld * glm::vec4(min.x, min.y, 0, 1)), {uvMin.x, uvMax.y}, color, g});
  _vertices.push_back({glm::vec3(toWorld * glm::vec4(max.x, min.y, 0, 1)), {uvMax.x, uvMax.y}, color, g});
  _vertices.push_back({glm::vec3(toWorld * glm::vec4(max.x, max.y, 0, 1)), {uvMax.x, uvMin.y}, color, g});
  _vertices.push_back({glm::vec3(toWorld * glm::vec4(min.x, max.y, 0, 1)), {uvMin.x, uvMin.y}, color, g});
  ++stats.interfaceQuads;
}

void GlInterfacePass::AddGraphic(sf::Graphic& graphic, RenderStats& stats) {
  // A fully transparent graphic loses its shadow and outline as well.
  if (graphic.color.a <= 0.0f) return;
  const glm::mat4 toWorld = _placement * graphic.transform().localToWorldMatrix();
  // Effects are copies drawn behind the graphic: a shadow once, an outline four times, then the
  // graphic itself.
  glm::vec2 offsets[6];
  // Six entries are the most that can be needed: one shadow, four outline copies and the graphic
  // itself.
  glm::vec4 offsetColors[6];
  int copies = 0;
  if (const sf::Shadow* shadow = graphic.GetComponent<sf::Shadow>();
      shadow != nullptr && shadow->isActiveAndEnabled()) {
    offsets[copies] = shadow->effectDistance;
    // The effect's alpha is multiplied by the graphic's, so both fade together: 0.5 on each gives
    // a shadow of 0.25.
    offsetColors[copies++] = shadow->effectColor * glm::vec4(1, 1, 1, graphic.color.a);
  }
  if (const sf::Outline* outline = graphic.GetComponent<sf::Outline>();
      outline != nullptr && outline->isActiveAndEnabled()) {
    const glm::vec2 d = outline->effectDistance;
    const glm::vec4 c = outline->effectColor * glm::vec4(1, 1, 1, graphic.color.a);
    // The four copies sit on the diagonals: a distance of (2, 2) puts them at (2, 2), (-2, 2), (2,
    // -2) and (-2, -2).
    for (const glm::vec2 sign : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1),
                                 glm::vec2(-1, -1)}) {
      offsets[copies] = d * sign;
      offsetColors[copies++] = c;
    }
  }
  // The graphic takes the entry at index `copies`, which is why the loops over the copies run up
  // to and including it. Being last, it is painted over its effects.
  offsets[copies] = glm::vec2(0);
  offsetColors[copies] = graphic.color;

  if (auto* image = dynamic_cast<sf::Image*>(&graphic)) {
    AddImage(*image, toWorld, offsets, offsetColors, copies, stats);
    return;
  }
  auto* text = dynamic_cast<sf::Text*>(&graphic);
  if (text == nullptr) return;
  const sf::Font* font = text->fontUsed();
  if (font == nullptr || text->text.empty()) return;
  const sf::TextLayout& layout = text->Layout();
  const FontAtlas::GlyphSet& glyphs = _atlas.Glyphs(*font);
  const float size = static_cast<float>(layout.fontSize);
  // The fields are baked at one size and scaled here: a font size of 48 over 32 gives 1.5.
  const float scale = size / FontAtlas::kBakePixels;
  // Copies form the outer loop, so the effects of the whole text come before any of its letters;
  // the other way round, one letter's shadow would cover the letter before it.
  for (int i = 0; i <= copies; ++i) {
    for (const sf::TextLine& line : layout.lines) {
      const std::string_view bytes = std::string_view(text->text).substr(line.begin, line.end - line.begin);
      float pen = line.x;
      char32_t previous = 0;
      // The loop has no step of its own: DecodeUtf8 moves `at` past the codepoint it reads.
      for (size_t at = 0; at < bytes.size();) {
        const char32_t codepoint = sf::Font::DecodeUtf8(bytes, at);
        if (previous != 0) pen += font->Kerning(previous, codepoint, size);
        if (const AtlasGlyph* glyph = glyphs.Find(codepoint); glyph != nullptr && glyph->drawn) {
          // The glyph's box hangs from its top: with top 24, height 30 and scale 1.5 it reaches
          // from 9 below the baseline to 36 above it.
          const glm::vec2 min(pen + glyph->left * scale,
                              line.baseline + (glyph->top - glyph->height) * scale);
          const glm::vec2 max = min + glm::vec2(glyph->width, glyph->height) * scale;
          AddQuad(toWorld, min + offsets[i], max + offsets[i], {glyph->u0, glyph->v0},
                  {glyph->u1, glyph->v1}, offsetColors[i], kGlyph, stats);
        }
        // The pen moves on even when nothing was drawn, which is what makes spaces take up room.
        pen += font->Advance(codepoint, size);
        previous = codepoint;
      }
    }
  }
}

void GlInterfacePass::AddImage(sf::Image& image, const glm::mat4& toWorld,
                               const glm::vec2* offsets, const glm::vec4* colors, int copies,
                               RenderStats& stats) {
  const sf::Rect drawn = image.DrawnRect();
  if (drawn.width <= 0 || drawn.height <= 0) return;
  AtlasSprite sprite;
  // An image without a sprite, or whose sprite is not found, becomes a plain rectangle in its
  // colour, effects included.
  if (image.sprite.empty() || !_sprites.Find(image.sprite, sprite)) {
    for (int i = 0; i <= copies; ++i) {
      AddQuad(toWorld, drawn.min() + offsets[i], drawn.max() + offsets[i], {}, {}, colors[i],
              kPlain, stats);
    }
    return;
  }
  const glm::vec2 uv0 = sprite.uvTopLeft, uv1 = sprite.uvBottomRight;
  if (image.type != sf::ImageType::Sliced) {
    // A filled image shows the part of the sprite under the filled part of its rectangle.
    const sf::Rect whole = image.rectTransform() != nullptr ? image.rectTransform()->rect() : drawn;
    // Only the horizontal part is cut: a rectangle from -50 to 50, filled to -25, gives 0 and
    // 0.25, so the left quarter of the sprite is shown unsqueezed. The zero-width test guards the
    // division.
    const float from = whole.width > 0 ? (drawn.x - whole.x) / whole.width : 0.0f;
    const float to = whole.width > 0 ? (drawn.x + drawn.width - whole.x) / whole.width : 1.0f;
    const glm::vec2 a(uv0.x + (uv1.x - uv0.x) * from, uv0.y);
    const glm::vec2 b(uv0.x + (uv1.x - uv0.x) * to, uv1.y);
    for (int i = 0; i <= copies; ++i) {
      AddQuad(toWorld, drawn.min() + offsets[i], drawn.max() + offsets[i], a, b, colors[i],
              kSprite, stats);
    }
    return;
  }
  // Nine parts: the corners at their own size, the edges stretched one way, the middle both.
  const float border = std::max(0.0f, std::min(image.sliceBorder,
                                               std::min(sprite.pixels.x, sprite.pixels.y) * 0.5f));
  // Half the smaller side is the limit, so opposite corners can meet but not overlap: a border of
  // 20 in an image 30 high shrinks to 15.
  const float drawnBorder = std::min(border * image.sliceScale,
                                     std::min(drawn.width, drawn.height) * 0.5f);
  // Taken from the border before sliceScale and the limit above: these change how large a corner
  // is drawn, not which part of the sprite it shows. A border of 12 on a sprite 48 wide is a
  // quarter of its texture range.
  const glm::vec2 uvBorder = (uv1 - uv0) * glm::vec2(border) / sprite.pixels;
  const float xs[4] = {drawn.x, drawn.x + drawnBorder, drawn.x + drawn.width - drawnBorder,
                       drawn.x + drawn.width};
  const float ys[4] = {drawn.y + drawn.height, drawn.y + drawn.height - drawnBorder,
                       drawn.y + drawnBorder, drawn.y};  // top-down, as the atlas's rows
  const float us[4] = {uv0.x, uv0.x + uvBorder.x, uv1.x - uvBorder.x, uv1.x};
  const float vs[4] = {uv0.y, uv0.y + uvBorder.y, uv1.y - uvBorder.y, uv1.y};
  for (int i = 0; i <= copies; ++i) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        // Cells with no area are left out, as when the corners meet and the middle vanishes; they
        // would only use up room in the stream.
        if (xs[column + 1] <= xs[column] || ys[row] <= ys[row + 1]) continue;
        // ys falls from top to bottom, so the lower edge of a cell is ys[row + 1], while its
        // texture starts at vs[row].
        AddQuad(toWorld, glm::vec2(xs[column], ys[row + 1]) + offsets[i],
                glm::vec2(xs[column + 1], ys[row]) + offsets[i], {us[column], vs[row]},
                {us[column + 1], vs[row + 1]}, colors[i], kSprite, stats);
      }
    }
  }
}

// Draws the quads between two vertex positions, both multiples of four. Blending and depth writes
// are not touched here and stay as the caller set them.
void GlInterfacePass::Draw(size_t first, size_t end, const glm::mat4& matrix, bool depthTest,
                           RenderStats& stats) {
  if (end <= first) return;
  _program.Use();
  glUniformMatrix4fv(_uMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, _atlas.texture());
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, _sprites.texture());
  // Unit 0 is made active again, so later code that binds a texture without choosing a unit does
  // not replace an atlas binding.
  glActiveTexture(GL_TEXTURE0);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glBindVertexArray(_array);
  // Each four vertices stand for six indices: vertices 8 to 20 are three quads, so 18 indices are
  // drawn, starting at index 12, which is byte 48 of the index buffer.
  const GLsizei indices = static_cast<GLsizei>((end - first) / 4 * 6);
  glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first / 4 * 6 * sizeof(uint32_t)));
  ++stats.drawCalls;
}

}  // namespace stickfall
