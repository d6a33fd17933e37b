#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {
class Image;
class SceneObject;
class Text;
}  // namespace sf

namespace stickfall {

// The weapon-unlock screen: shows the new weapon's display object, its level and a background in
// its colour, and opens the weapon panel.
class CanvasWeapon : public sf::Component {
 public:
  static inline sf::Ref<CanvasWeapon> scr;

  sf::Ref<sf::Text> weaponLevelText;
  std::vector<sf::Ref<sf::SceneObject>> weaponList;  // one per item type, in type order
  sf::Ref<sf::Image> bg;

  void UnlockWeapon(int level);

  void OnCreate() override { scr = this; }
};

}  // namespace stickfall
