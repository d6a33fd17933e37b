/*
 * Builds sprites over run-time textures; Whole measures the texture and hands over to Create,
 * leaving `path` empty.
 */
#include "engine/ui/Sprite.h"

namespace sf {

Sprite Sprite::Create(std::shared_ptr<const Texture> texture, const Rect& rect, glm::vec2 pivot,
                      float pixelsPerUnit) {
  Sprite made;
  made.texture = std::move(texture);
  made.rect = rect;
  made.pivot = pivot;
  made.pixelsPerUnit = pixelsPerUnit;
  return made;
}

Sprite Sprite::Whole(std::shared_ptr<const Texture> texture, glm::vec2 pivot, float pixelsPerUnit) {
  // Measured before the move below empties the pointer; a null texture gives a 0 by 0 rectangle.
  const Rect all{0, 0, texture != nullptr ? static_cast<float>(texture->width) : 0,
                 texture != nullptr ? static_cast<float>(texture->height) : 0};
  return Create(std::move(texture), all, pivot, pixelsPerUnit);
}

}  // namespace sf
