#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sf {
struct Sprite;
struct Texture;
}  // namespace sf

namespace stickfall {

// Where a sprite lies in the atlas: texture coordinates of its rectangle's corners (v runs
// top-down, as rows are stored) and its size in its own pixels.
struct AtlasSprite {
  glm::vec2 uvTopLeft{0};
  glm::vec2 uvBottomRight{0};
  glm::vec2 pixels{0};
};

// Every interface picture in one RGBA texture, so a whole canvas draws in one call. The image
// files (PNG under the assets folder's "Sprites", named by resource path without the extension:
// "Sprites/Coin") are read and packed when the atlas is made, before the first frame. Textures made
// while the game runs (a baked gradient) are packed the first time they are drawn. Each picture
// has a margin of its edge pixels repeated, so filtering never reads a neighbour. When the atlas
// is full, or a file is missing or unreadable, the image is drawn as its colour, logged once.
class SpriteAtlas {
 public:
  static constexpr int kTextureSize = 2048;
  static constexpr int kMargin = 8;  // the smallest mipmap levels used still read only the margin
  static constexpr int kMipLevels = 3;

  SpriteAtlas() = default;
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // Needs the GL context. Reads every image file under `root`/Sprites.
  void Init(const std::filesystem::path& root);
  unsigned texture() const { return _texture; }
  // The sprite's place; false when it has none (no picture, or one that could not be packed).
  // A texture sprite's rect is honoured; a file sprite is the whole file.
  bool Find(const sf::Sprite& sprite, AtlasSprite& found);
  size_t fileCount() const { return _files.size(); }

 private:
  struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top-down
  };
  struct Packed {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas, rows top-down
  };
  struct RuntimeEntry {
    const sf::Texture* key = nullptr;
    std::weak_ptr<const sf::Texture> texture;  // a freed texture's address may come back
    Packed packed;
  };

  bool Place(const Pixels& pixels, Packed& packed);
  AtlasSprite Part(const Packed& packed, float x, float y, float width, float height) const;
  bool ReadFile(const std::filesystem::path& file, Pixels& pixels) const;
  void Full(const std::string& what);

  unsigned _texture = 0;
  std::filesystem::path _root;
  std::map<std::string, Packed> _files;       // by resource path
  std::vector<std::string> _missing;          // paths asked for that have no packed file
  std::vector<RuntimeEntry> _runtime;
  int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
  bool _fullReported = false;
};

}  // namespace stickfall
