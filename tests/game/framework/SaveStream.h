/*
 * Encodes a SaveData record as the bytes of a save file, gathered in one growing vector. A test
 * first sets the public fields, then calls Build, which writes the header, library, class
 * description, field values and items in a fixed order. The small writers append to the same
 * vector, so the order of calls is the layout itself.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/framework/SaveData.h"

namespace stickfall::test {

// Writes save streams byte by byte, so tests can make the files that other writers (and earlier
// builds of the game) produce: other ids, another library name, fewer or more board entries, a
// null Items. It shares no code with the game's writer on purpose.
class SaveStream {
 public:
  int32_t rootId = 1;
  int32_t libraryId = 2;
  std::string libraryName = "Stickfall.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  int32_t itemsId = 3;
  int32_t firstItemId = 4;
  int32_t itemIdStep = 1;
  bool itemsNull = false;
  int itemCount = SaveData::itemCount;

  std::vector<uint8_t> bytes;

  void Byte(uint8_t b) { bytes.push_back(b); }
  void Int32(int32_t v) {
    // Lowest byte first, whatever the host. The cast to unsigned keeps the shift well defined for
    // negative values: -1 becomes four 0xFF bytes.
    for (int i = 0; i < 4; ++i) Byte(uint8_t(uint32_t(v) >> (8 * i)));
  }
  void String(const std::string& s) {
    size_t n = s.size();
    // The length goes first, seven bits at a time from the low end, with the top bit set while
    // more follow: 300 is written as 0xAC 0x02.
    for (; n >= 0x80; n >>= 7) Byte(uint8_t(n | 0x80));
    Byte(uint8_t(n));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  void Header(int32_t root) {
    Byte(0);
    Int32(root);
    Int32(-1);
    Int32(1);
    Int32(0);
  }

  std::vector<uint8_t> Build(const SaveData& r) {
    bytes.clear();
    Header(rootId);
    Byte(12);
    Int32(libraryId);
    String(libraryName);
    Byte(5);
    Int32(rootId);
    String("StandardAssets.SaveData");
    Int32(10);
    for (const char* name : {"privacyPolicyAccepted", "levelStarts", "level", "coins", "incomeLevel",
                             "weaponLevel", "unlockLevel", "bulletLevel", "enviorement_index",
                             "Items"}) {
      String(name);
    }
    for (int i = 0; i < 9; ++i) Byte(0);
    Byte(4);
    Byte(1);
    for (int i = 0; i < 8; ++i) Byte(8);
    String("StandardAssets.WeaponItems[]");
    Int32(libraryId);
    Int32(libraryId);
    Byte(r.privacyPolicyAccepted);
    // Keep these in the order of the names above: a value is tied to its name only by its place.
    for (int32_t v : {r.levelStarts, r.level, r.coins, r.incomeLevel, r.weaponLevel, r.unlockLevel,
                      r.bulletLevel, r.enviorement_index}) {
      Int32(v);
    }
    if (itemsNull) {
      Byte(10);
      Byte(11);
      return bytes;
    }
    Byte(9);
    Int32(itemsId);
    Byte(7);
    Int32(itemsId);
    Byte(0);
    Int32(1);
    Int32(itemCount);
    Byte(4);
    String("StandardAssets.WeaponItems");
    Int32(libraryId);
    for (int i = 0; i < itemCount; ++i) {
      // Entries past the record's own are made up, so a longer array does not read outside
      // r.Items.
      const WeaponItems item = i < SaveData::itemCount ? r.Items[size_t(i)] : WeaponItems{true, i, i};
      const int32_t id = firstItemId + i * itemIdStep;
      // The first item spells out its class and the later ones refer back to it by firstItemId.
      if (i == 0) {
        Byte(5);
        Int32(id);
        String("StandardAssets.WeaponItems");
        Int32(3);
        String("isActive");
        String("cellIndex");
        String("itemIndex");
        for (uint8_t b : {0, 0, 0, 1, 8, 8}) Byte(b);
        Int32(libraryId);
      } else {
        Byte(1);
        Int32(id);
        Int32(firstItemId);
      }
      Byte(item.isActive);
      Int32(item.cellIndex);
      Int32(item.itemIndex);
    }
    Byte(11);
    return bytes;
  }
};

}  // namespace stickfall::test
