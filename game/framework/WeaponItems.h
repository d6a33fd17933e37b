#pragma once

#include <cstdint>

namespace stickfall {

// One cell of the merge board as the save record keeps it. Entry i of `SaveData::Items` is cell i;
// an empty cell keeps these defaults.
struct WeaponItems {
  bool isActive = false;   // the cell holds a piece
  int32_t cellIndex = 0;   // index of the cell in the board's cell list
  int32_t itemIndex = 0;   // the piece's item type as its number (type1 = 0)

  bool operator==(const WeaponItems&) const = default;
};

}  // namespace stickfall
