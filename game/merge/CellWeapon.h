#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/merge/MergeItem.h"

namespace sf {
class Image;
}

namespace stickfall {

// The weapon cell, beside the grid: whatever type stands on it arms the avatar.
class CellWeapon : public sf::Component {
 public:
  sf::Ref<sf::Image> bg;  // coloured by the weapon's type

  // Arms the avatar with the type, colours the background and stores the type as the record's
  // weaponLevel (in memory; the board marks the record for saving).
  void ChangePlayerWeapon(MergeItem::ItemType type);
};

}  // namespace stickfall
