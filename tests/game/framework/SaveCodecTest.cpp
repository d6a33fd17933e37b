/*
 * Pins down the save format byte by byte: a new record must encode to a stored golden file, and
 * decoding must accept streams that differ in ids, library name or members while refusing damaged
 * ones with an exact message. SaveStream builds the variants, and the failure table spoils copies
 * of the golden file, mostly at fixed offsets. Those offsets hold only for that layout, so a
 * change of format affects the golden file, the offsets and the byte numbers in the messages
 * together.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/framework/SaveCodec.h"
#include "tests/game/framework/SaveStream.h"
#include "tests/support/FileBytes.h"

namespace stickfall::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encoded(const SaveData& record) {
  Bytes bytes;
  SaveCodec::Encode(record, bytes);
  return bytes;
}

// Level and coins sit at the two ends of the Int32 range, and the last number of each entry, 100
// to 108, tells the entries apart, so a swapped or narrowed field shows in the comparison.
SaveData EveryFieldSet() {
  SaveData r;
  r.privacyPolicyAccepted = true;
  r.levelStarts = 41;
  r.level = INT32_MAX;
  r.coins = INT32_MIN;
  r.incomeLevel = 3;
  r.weaponLevel = 7;
  r.unlockLevel = 8;
  r.bulletLevel = -2;
  r.enviorement_index = 5;
  for (int i = 0; i < SaveData::itemCount; ++i) {
    r.Items[size_t(i)] = WeaponItems{i % 2 == 0, 8 - i, 100 + i};
  }
  return r;
}

// The bytes of a new record, checked once by hand against the record layout:
//   0x000 header (root 1, header -1, version 1.0)
//   0x011 library 2 with our module's display name
//   0x05c SaveData, object 1: member count at 0x079, binary types at 0x0f3, primitive types
//         from 0x0fd, values from 0x12b (truth, then eight Int32), member reference at 0x14c
//   0x151 array 3: shape 0x156, rank 0x157, length 0x15b, element class at 0x15f, library 0x17b
//   0x17f first WeaponItems, object 4, with its layout; name at 0x185
//   0x1d3 eight class-with-id records of 18 bytes (ids 5 to 12, layout of object 4)
//   0x263 message end
Bytes Golden() {
  // Found next to this source by the path the compiler was given, so the source tree must still be
  // there when the test runs.
  return FileBytes(std::filesystem::path(__FILE__).parent_path() / "data" / "new_record.data");
}

TEST(SaveCodec, NewRecordIsExactlyTheGoldenFile) {
  const Bytes golden = Golden();
  ASSERT_EQ(golden.size(), SaveCodec::encodedSize);
  EXPECT_EQ(Encoded(SaveData{}), golden);

  // Decoding starts from the stored bytes, not from Encode's output, so a mistake made alike in
  // both directions cannot hide.
  const SaveCodec::Decoded decoded = SaveCodec::Decode(golden);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.record, SaveData{});
  EXPECT_EQ(decoded.record.unlockLevel, 1);
  EXPECT_EQ(decoded.itemsInFile, 9);
}

TEST(SaveCodec, EveryFieldSurvivesARoundTripAndTheSizeNeverChanges) {
  const SaveData record = EveryFieldSet();
  Bytes bytes;
  bytes.reserve(SaveCodec::encodedSize);
  const uint8_t* storage = bytes.data();
  SaveCodec::Encode(record, bytes);
  EXPECT_EQ(bytes.size(), SaveCodec::encodedSize);
  EXPECT_EQ(bytes.data(), storage);  // the reserved storage was enough

  const SaveCodec::Decoded decoded = SaveCodec::Decode(bytes);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.record, record);
}

TEST(SaveCodec, OtherIdsAndAnotherLibraryNameDecode) {
  SaveStream stream;
  // Ids only link records to each other, so negative and descending ones must resolve as well as
  // small positive ones.
  stream.rootId = 7;
  stream.libraryId = -3;
  stream.itemsId = -5;
  stream.firstItemId = -10;
  stream.itemIdStep = -1;
  stream.libraryName = "Stickfall, Version=0.9.0.0, Culture=neutral, PublicKeyToken=null";
  const SaveData record = EveryFieldSet();
  const SaveCodec::Decoded decoded = SaveCodec::Decode(stream.Build(record));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.record, record);

  // Our own stream, with the ids this builder uses by default, is byte for byte the game's.
  EXPECT_EQ(SaveStream{}.Build(record), Encoded(record));
}

TEST(SaveCodec, BoardEntriesAreAlwaysNineWhateverTheFileHeld) {
  const SaveData record = EveryFieldSet();
  struct Case {
    bool itemsNull;
    int itemCount;
    int kept;
  };
  // A null array reports -1 and an empty one 0, though both give nine new entries. With 4 in the
  // file, entries 0 to 3 are kept and 4 to 8 are new; with 12, the last three are dropped.
  for (const Case c : {Case{true, 0, 0}, Case{false, 0, 0}, Case{false, 4, 4},
                       Case{false, 12, 9}}) {
    SaveStream stream;
    stream.itemsNull = c.itemsNull;
    stream.itemCount = c.itemCount;
    const SaveCodec::Decoded decoded = SaveCodec::Decode(stream.Build(record));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.itemsInFile, c.itemsNull ? -1 : c.itemCount);
    EXPECT_EQ(decoded.record.coins, record.coins);
    for (int i = 0; i < SaveData::itemCount; ++i) {
      const WeaponItems expected = i < c.kept ? record.Items[size_t(i)] : WeaponItems{};
      EXPECT_EQ(decoded.record.Items[size_t(i)], expected) << "entry " << i << " of " << c.itemCount;
    }
  }
}

TEST(SaveCodec, MissingMembersKeepNewRecordValuesAndUnknownOnesAreIgnored) {
  SaveStream s;
  // The stream by hand: header with root 1, library 2, then class 1 with its member count, names,
  // kinds, primitive types, library id and values, in that order.
  s.Header(1);
  s.Byte(12);
  s.Int32(2);
  s.String("Anything");
  s.Byte(5);
  s.Int32(1);
  s.String("StandardAssets.SaveData");
  s.Int32(2);
  s.String("futureValue");
  s.String("coins");
  s.Byte(0);
  s.Byte(0);
  s.Byte(9);  // Int64
  s.Byte(8);  // Int32
  s.Int32(2);
  // The unknown Int64 must be skipped by its full eight bytes: skipping four would read coins as
  // 0xeeeeeeee instead of 55.
  for (int i = 0; i < 8; ++i) s.Byte(0xee);
  s.Int32(55);
  s.Byte(11);
  const SaveCodec::Decoded decoded = SaveCodec::Decode(s.bytes);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  SaveData expected;
  expected.coins = 55;
  EXPECT_EQ(decoded.record, expected);
  // An absent Items member is reported like a null one.
  EXPECT_EQ(decoded.itemsInFile, -1);
}

// Overwrites four bytes in place, low byte first: 70000, or 0x11170, becomes 70 11 01 00, and the
// cast to unsigned makes -1 four ff bytes. The vector does not grow, so at + 4 must stay within
// its size.
void Put32(Bytes& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

// A chain of classes with ids 1 to depth, each holding the next as its only member and the last
// holding none. The stream is well formed, so a refusal comes from the depth or from the root's
// class, not from a damaged byte.
Bytes Nested(int depth) {
  SaveStream s;
  s.Header(1);
  s.Byte(12);
  s.Int32(2);
  s.String("L");
  for (int i = 1; i <= depth; ++i) {
    s.Byte(5);
    s.Int32(i);
    s.String("N");
    s.Int32(i < depth ? 1 : 0);
    if (i < depth) {
      s.String("child");
      s.Byte(2);  // an object member: its value is the next record
    }
    s.Int32(2);
  }
  s.Byte(11);
  return s.bytes;
}

TEST(SaveCodec, MalformedInputIsRefusedWithItsReason) {
  // spoil changes a copy of the golden file or replaces it, and message must equal the decoder's
  // error in full. Offsets in the table are hexadecimal and those in the messages decimal: 0x263
  // is byte 611.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"empty", [](Bytes& b) { b.clear(); },
       "the data ends at byte 0, in the middle of the serialization header"},
      {"cut inside a reference", [](Bytes& b) { b.resize(0x150); },
       "the data ends at byte 336, in the middle of a member reference"},
      {"no message end", [](Bytes& b) { b.resize(0x263); },
       "the data ends at byte 611, in the middle of a record type"},
      {"not a header", [](Bytes& b) { b[0] = 7; },
       "the data does not start with a serialization header"},
      {"other version", [](Bytes& b) { Put32(b, 9, 2); }, "format version 2.0 is not 1.0"},
      {"unknown record type", [](Bytes& b) { b[0x263] = 99; },
       "unsupported record type 99 at byte 611"},
      {"record where a value belongs", [](Bytes& b) { b[0x14c] = 11; },
       "record type 11 at byte 332 cannot stand for a member value"},
      {"string past the end", [](Bytes& b) { b.resize(0x17 + 30); },
       "a library name of 69 at byte 22 goes past the end of the data"},
      {"string beyond the limit",
       [](Bytes& b) {
         SaveStream s;
         s.libraryName.assign(5000, 'x');
         b = s.Build(SaveData{});
       },
       "a library name of 5000 at byte 22 is beyond the limit of 4096"},
      {"malformed string length",
       [](Bytes& b) {
         // The single length byte at 0x16 gives way to five. Each carries seven bits, and its high
         // bit says that more follow; the fifth ends the chain, but 35 bits are too many for a
         // 32-bit length.
         b.erase(b.begin() + 0x16);
         b.insert(b.begin() + 0x16, {0xff, 0xff, 0xff, 0xff, 0x7f});
       },
       "a malformed length of a library name at byte 22"},
      {"member count past the end", [](Bytes& b) { Put32(b, 0x79, 1000); },
       "a member count of 1000 at byte 121 goes past the end of the data"},
      {"member count beyond the limit",
       [](Bytes& b) {
         // A count that outruns the data is reported as such before the limit is looked at, as the
         // case of 1000 above shows. The added bytes leave room for 300 members, so that the limit
         // is what refuses them.
         Put32(b, 0x79, 300);
         b.resize(b.size() + 1000);
       },
       "a member count of 300 at byte 121 is beyond the limit of 256"},
      {"negative array length", [](Bytes& b) { Put32(b, 0x15b, -1); },
       "an array length of -1 at byte 347 is negative"},
      {"array length past the end", [](Bytes& b) { Put32(b, 0x15b, 1000); },
       "an array length of 1000 at byte 347 goes past the end of the data"},
      {"array length beyond the limit",
       [](Bytes& b) {
         // Again the data must be long enough for the claimed length, or the end of the data would
         // be reported instead.
         Put32(b, 0x15b, 70000);
         b.resize(b.size() + 70000);
       },
       "an array length of 70000 at byte 347 is beyond the limit of 65536"},
      {"array shape", [](Bytes& b) { b[0x156] = 2; },
       "array shape 2 at byte 342 is not single-dimensional"},
      {"array rank", [](Bytes& b) { Put32(b, 0x157, 2); }, "array rank 2 at byte 343 is not 1"},
      {"unknown member type", [](Bytes& b) { b[0xf3] = 9; }, "unknown member type 9 at byte 243"},
      {"unsupported primitive", [](Bytes& b) { b[0xfe] = 18; },
       "unsupported primitive type 18 at byte 254"},
      {"truth value", [](Bytes& b) { b[0x12b] = 2; }, "truth value 2 at byte 299 is neither 0 nor 1"},
      {"unresolved reference", [](Bytes& b) { Put32(b, 0x14d, 77); },
       "reference to object 77 at byte 333 never resolves"},
      {"undeclared library", [](Bytes& b) { Put32(b, 0x17b, 9); },
       "library id 9 at byte 379 is never declared"},
      {"library declared twice",
       [](Bytes& b) { b.insert(b.begin() + 0x151, {12, 2, 0, 0, 0, 1, 'x'}); },
       "library id 2 at byte 338 is declared twice"},
      {"object defined twice", [](Bytes& b) { Put32(b, 0x1d4, 4); },
       "object id 4 at byte 468 is defined twice"},
      {"metadata of no class", [](Bytes& b) { Put32(b, 0x1d8, 99); },
       "metadata reference 99 at byte 472 names no earlier class"},
      {"bytes after the end", [](Bytes& b) { b.push_back(0); },
       "1 byte follows the message end at byte 611"},
      {"objects nested too deep", [](Bytes& b) { b = Nested(20); },
       "objects nest deeper than 16 at byte 398"},  // the 18th class: 24 + 17 x 22 bytes
      {"root never defined", [](Bytes& b) { Put32(b, 1, 50); }, "root object 50 is never defined"},
      {"root is the array", [](Bytes& b) { Put32(b, 1, 3); },
       "the root object is an array, not a StandardAssets.SaveData"},
      {"root of another class", [](Bytes& b) { b[0x78] = 'o'; },
       "the root object is StandardAssets.SaveDato, not a StandardAssets.SaveData"},
      {"member of another type", [](Bytes& b) { b[0xff] = 15; },
       "StandardAssets.SaveData.level is not an Int32"},
      {"Items not an array", [](Bytes& b) { Put32(b, 0x14d, 4); }, "SaveData.Items is not an array"},
      {"entry of another class", [](Bytes& b) { b[0x19e] = 'X'; },
       "SaveData.Items entry 0 is not a StandardAssets.WeaponItems"},
  };
  for (const Case& c : cases) {
    Bytes bytes = Golden();
    c.spoil(bytes);
    const SaveCodec::Decoded decoded = SaveCodec::Decode(bytes);
    EXPECT_FALSE(decoded.ok) << c.what;
    EXPECT_EQ(decoded.error, c.message) << c.what;
    // A refusal gives back a new record, not the fields read before the error.
    EXPECT_EQ(decoded.record, SaveData{}) << c.what;
  }
  // This chain stays within the allowed depth, so reading gets past the nesting and fails only on
  // the class of the root.
  EXPECT_TRUE(SaveCodec::Decode(Nested(16)).error.find("root object is N") != std::string::npos)
      << "16 levels are still read";
}

// Every prefix and many single-byte changes of a valid file: refused or decoded, never a crash
// (run under the sanitizers, a read past the input shows here), and whatever decodes encodes to a
// record that decodes the same again.
TEST(SaveCodec, CutAndSpoiledFilesNeverCrash) {
  const Bytes valid = Encoded(EveryFieldSet());
  // The message end is the last byte, so a cut at any length, from 0 to one byte short, must be
  // refused.
  for (size_t size = 0; size < valid.size(); ++size) {
    const Bytes cut(valid.begin(), valid.begin() + long(size));
    const SaveCodec::Decoded decoded = SaveCodec::Decode(cut);
    ASSERT_FALSE(decoded.ok) << size;
    ASSERT_FALSE(decoded.error.empty()) << size;
  }
  for (size_t at = 0; at < valid.size(); ++at) {
    for (uint8_t value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      Bytes spoiled = valid;
      spoiled[at] = value;
      const SaveCodec::Decoded decoded = SaveCodec::Decode(spoiled);
      if (!decoded.ok) continue;
      // Some changes only alter a value, such as a byte of coins, and still decode. The result
      // then differs from the original record, so it is compared with its own round trip.
      const SaveCodec::Decoded again = SaveCodec::Decode(Encoded(decoded.record));
      ASSERT_TRUE(again.ok) << again.error;
      ASSERT_EQ(again.record, decoded.record) << at;
    }
  }
}

}  // namespace
}  // namespace stickfall::test
