/*
 * Packs PNG files and textures made at run time into one RGBA texture and answers where a sprite
 * lies in it. Init must run first, with the GL context current: it makes the cleared texture, then
 * reads and places the files in sorted order. Find looks sprites up afterwards and packs a
 * run-time texture when it is first asked for. Both routes go through Place, which moves a shared
 * shelf cursor that never goes back, so space once taken stays taken. Part turns a placed
 * rectangle into texture coordinates.
 */
#include "app/render/SpriteAtlas.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

namespace stickfall {

// Needs the GL context still current if Init has run; before Init the name is 0 and there is
// nothing to delete.
SpriteAtlas::~SpriteAtlas() {
  if (_texture != 0) glDeleteTextures(1, &_texture);
}

void SpriteAtlas::Init(const std::filesystem::path& root) {
  _root = root;
  _runtime.reserve(64);
  _missing.reserve(16);
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  // Cleared, not left as the driver's memory: the mipmaps average the space between and below
  // the pictures into their edges, and that must be the same on every run for the same pictures.
  const std::vector<uint8_t> clear(static_cast<size_t>(kTextureSize) * kTextureSize * 4, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, clear.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Levels stop at 3, where a texel averages an 8 by 8 block of the atlas, the width of the
  // margin. Raising kMipLevels calls for a wider kMargin.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMipLevels);

  // Sorted paths, so the same files pack the same way on every machine.
  std::vector<std::filesystem::path> files;
  std::error_code error;
  const std::filesystem::path folder = root / "Sprites";
  // With the error code passed, a missing folder gives an empty list instead of an exception, and
  // the atlas simply starts with no files.
  if (std::filesystem::is_directory(folder, error)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
      if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    Pixels pixels;
    if (!ReadFile(file, pixels)) continue;
    Packed packed;
    // The key is relative to the root with forward slashes, so root/Sprites/UI/Coin.png becomes
    // "Sprites/UI/Coin". Find compares it exactly with the sprite's path.
    std::string path = std::filesystem::relative(file, root).replace_extension().generic_string();
    if (!Place(pixels, packed)) {
      Full("\"" + path + "\"");
      continue;
    }
    _files.emplace(std::move(path), packed);
  }
  // Once after all the files, since Place writes level 0 only. It runs even when there are none:
  // the mipmapped filter needs every level up to the maximum to exist.
  glGenerateMipmap(GL_TEXTURE_2D);
}

bool SpriteAtlas::ReadFile(const std::filesystem::path& file, Pixels& pixels) const {
  int channels = 0;
  // The last argument asks for four channels whatever the file holds, which is what makes the size
  // of the copy below right.
  unsigned char* data = stbi_load(file.c_str(), &pixels.width, &pixels.height, &channels, 4);
  if (data == nullptr) {
    sf::Log::Error("Sprites: " + file.string() + " is not a readable image (" +
                   stbi_failure_reason() + "); images showing it are drawn as their colour");
    return false;
  }
  pixels.rgba.assign(data, data + static_cast<size_t>(pixels.width) * pixels.height * 4);
  stbi_image_free(data);
  return true;
}

void SpriteAtlas::Full(const std::string& what) {
  if (_fullReported) return;
  _fullReported = true;
  sf::Log::Error("Sprites: the atlas is full; " + what +
                 " and any later picture are drawn as their image's colour");
}

// Fills shelves from left to right, each as high as its tallest block. A 100 by 50 picture becomes
// a 116 by 66 block; placed first, it is recorded at (8, 8) without its margin, and the next block
// starts at x 116. On false, `packed` is left as it was.
bool SpriteAtlas::Place(const Pixels& pixels, Packed& packed) {
  const int w = pixels.width + 2 * kMargin, h = pixels.height + 2 * kMargin;
  // Empty pictures must stop here, as the clamps below need an upper bound of at least 0.
  if (w > kTextureSize || h > kTextureSize || pixels.width <= 0 || pixels.height <= 0) return false;
  if (_shelfX + w > kTextureSize) {
    _shelfX = 0;
    _shelfY += _shelfHeight;
    _shelfHeight = 0;
  }
  if (_shelfY + h > kTextureSize) return false;
  // The picture with its edge pixels repeated into the margin.
  std::vector<uint8_t> framed(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // For a height of 50, rows 0 to 7 repeat picture row 0, rows 8 to 57 are the picture and rows
    // 58 to 65 repeat row 49.
    const int sy = std::clamp(y - kMargin, 0, pixels.height - 1);
    for (int x = 0; x < w; ++x) {
      const int sx = std::clamp(x - kMargin, 0, pixels.width - 1);
      std::copy_n(&pixels.rgba[(static_cast<size_t>(sy) * pixels.width + sx) * 4], 4,
                  &framed[(static_cast<size_t>(y) * w + x) * 4]);
    }
  }
  glBindTexture(GL_TEXTURE_2D, _texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, _shelfX, _shelfY, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                  framed.data());
  packed = {_shelfX + kMargin, _shelfY + kMargin, pixels.width, pixels.height};
  _shelfX += w;
  _shelfHeight = std::max(_shelfHeight, h);
  return true;
}

AtlasSprite SpriteAtlas::Part(const Packed& packed, float x, float y, float width,
                              float height) const {
  // x, y: the part's bottom-left in the picture's pixels, y up; the atlas's rows run top-down.
  const float size = static_cast<float>(kTextureSize);
  const float left = static_cast<float>(packed.x) + x;
  // For a picture 50 high placed at y 8, a part with y 0 and height 20 gets top 8 + 50 - 20 = 38
  // and ends at 58, the picture's lower edge.
  const float top = static_cast<float>(packed.y) + static_cast<float>(packed.height) - (y + height);
  AtlasSprite part;
  part.uvTopLeft = glm::vec2(left, top) / size;
  part.uvBottomRight = glm::vec2(left + width, top + height) / size;
  part.pixels = glm::vec2(width, height);
  return part;
}

bool SpriteAtlas::Find(const sf::Sprite& sprite, AtlasSprite& found) {
  if (sprite.texture != nullptr) {
    const sf::Texture& texture = *sprite.texture;
    const sf::Rect& rect = sprite.rect;
    // A rect without a positive width or height means the texture's full size in that direction.
    const float width = rect.width > 0 ? rect.width : static_cast<float>(texture.width);
    const float height = rect.height > 0 ? rect.height : static_cast<float>(texture.height);
    for (const RuntimeEntry& entry : _runtime) {
      // The match is on the texture alone, so sprites with different rects share one packed
      // picture. Pixels changed after packing do not reach the atlas.
      if (entry.key == &texture && !entry.texture.expired()) {
        found = Part(entry.packed, rect.x, rect.y, width, height);
        return true;
      }
    }
    // Guards the row copies below, which read width * height * 4 bytes.
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() < static_cast<size_t>(texture.width) * texture.height * 4) {
      return false;
    }
    if (_runtime.size() == _runtime.capacity()) {
      // Drop the entries of freed textures before growing; their atlas space is not reused.
      std::erase_if(_runtime, [](const RuntimeEntry& entry) { return entry.texture.expired(); });
    }
    // A texture made at run time has its rows from the bottom.
    Pixels pixels{texture.width, texture.height, {}};
    pixels.rgba.resize(texture.rgba.size());
    const size_t row = static_cast<size_t>(texture.width) * 4;
    for (int y = 0; y < texture.height; ++y) {
      std::copy_n(&texture.rgba[static_cast<size_t>(texture.height - 1 - y) * row], row,
                  &pixels.rgba[static_cast<size_t>(y) * row]);
    }
    RuntimeEntry entry;
    entry.key = &texture;
    entry.texture = sprite.texture;
    if (!Place(pixels, entry.packed)) {
      Full("a texture made at run time");
      return false;
    }
    glBindTexture(GL_TEXTURE_2D, _texture);
    glGenerateMipmap(GL_TEXTURE_2D);
    _runtime.push_back(entry);
    found = Part(entry.packed, rect.x, rect.y, width, height);
    return true;
  }
  if (sprite.path.empty()) return false;
  const auto file = _files.find(sprite.path);
  if (file == _files.end()) {
    // Each missing path is remembered, so asking for it again returns false without another log
    // line.
    if (std::find(_missing.begin(), _missing.end(), sprite.path) == _missing.end()) {
      _missing.push_back(sprite.path);
      sf::Log::Error("Sprites: no picture \"" + sprite.path + "\" (looked for " +
                     (_root / (sprite.path + ".png")).string() +
                     "); images showing it are drawn as their colour");
    }
    return false;
  }
  const Packed& packed = file->second;
  found = Part(packed, 0, 0, static_cast<float>(packed.width), static_cast<float>(packed.height));
  return true;
}

}  // namespace stickfall
