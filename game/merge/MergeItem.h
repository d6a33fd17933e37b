#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickfall {

class CellObject;
class GridCell;
class MergeManager;

// A piece's type and the type two such pieces merge into, and the merge rule run on the dragged
// piece when it is released over another piece (bound to the piece's own drop event).
class MergeItem : public sf::Component {
 public:
  // A type's number indexes the piece templates, the avatar's weapons, the unlock screen's
  // display objects and the background colours, and is what the record stores.
  enum class ItemType { type1 = 0, type2, type3, type4, type5, type6, type7, type8, empty };
  static constexpr int kTypeCount = 8;

  ItemType itemType = ItemType::type1;
  ItemType upgradeType = ItemType::empty;  // set on each template; never derived

  void Upgrade();
  // Announces a type above the highest announced so far; the record's unlockLevel grows by one
  // per announcement, at most to 7.
  static void UnlockControl(ItemType type);
  void InstantiateWeapon(const std::vector<sf::Ref<GridCell>>& gridCell);
  void InstantiateWeaponSelectWeapon(const std::vector<sf::Ref<GridCell>>& gridCell);

 private:
  void RemoveBoth(CellObject& dragged, CellObject& target, MergeManager& board);
};

}  // namespace stickfall
