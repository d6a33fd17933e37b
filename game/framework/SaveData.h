#pragma once

#include <array>
#include <cstdint>

#include "game/framework/WeaponItems.h"

namespace stickfall {

// All of the player's progress. A value-initialised record is a new record. Members are declared
// in the order the save file stores them (game/framework/SaveCodec.h).
struct SaveData {
  // The board has nine cells. Holding exactly nine here, whatever a file held, means the board
  // never has to check.
  static constexpr int itemCount = 9;

  bool privacyPolicyAccepted = false;
  int32_t levelStarts = 0;
  int32_t level = 0;  // levels won so far; the level being played is level + 1
  int32_t coins = 0;
  int32_t incomeLevel = 0;
  int32_t weaponLevel = 0;  // item type of the piece on the weapon cell
  int32_t unlockLevel = 1;  // highest item type unlocked so far
  int32_t bulletLevel = 0;
  int32_t enviorement_index = 0;
  std::array<WeaponItems, itemCount> Items{};

  bool operator==(const SaveData&) const = default;
};

}  // namespace stickfall
