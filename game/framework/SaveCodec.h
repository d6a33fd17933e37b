#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/SaveData.h"

namespace stickfall {

// The save file's encoding: a binary object graph (MS-NRBF) whose root is a
// "StandardAssets.SaveData" holding its `Items` as an array of "StandardAssets.WeaponItems".
namespace SaveCodec {

// The code module our files name in their library record. Files from earlier builds may name
// another one; Decode accepts any.
inline constexpr std::string_view libraryName =
    "Stickfall.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Every record encodes to the same number of bytes: the strings are fixed and the board always
// has nine cells.
inline constexpr size_t encodedSize = 612;

// Replaces `out` with the encoding of `record`. Reuses the vector's storage, so a vector that has
// held one encoding never allocates again.
void Encode(const SaveData& record, std::vector<uint8_t>& out);

struct Decoded {
  bool ok = false;
  SaveData record;    // a new record unless ok
  std::string error;  // why the data was refused
  // How many `Items` entries the file held: -1 when it held none (a null array). The record always
  // has nine: the first nine kept, missing ones empty cells.
  int itemsInFile = -1;
};

// Decodes a save file's bytes; refuses, with a message, anything that is not a SaveData graph.
// Members are matched by name: one that is missing keeps its new-record value, one of another
// type refuses the file, unknown ones are ignored.
Decoded Decode(std::span<const uint8_t> data);

}  // namespace SaveCodec
}  // namespace stickfall
