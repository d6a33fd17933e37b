/*
 * Turns the save record into a binary object graph and back. Encode writes a fixed sequence of
 * records through Writer: header, library, root class, item array, end mark. Decode has NrbfReader
 * build a graph, then picks members out of it by name, so their order in a file does not matter. A
 * missing member keeps its default, while one of the wrong type refuses the whole file.
 */
#include "game/framework/SaveCodec.h"

#include "game/framework/Nrbf.h"
#include "game/framework/NrbfReader.h"

namespace stickfall::SaveCodec {
namespace {

using Nrbf::BinaryType;
using Nrbf::Primitive;
using Nrbf::Record;

// Encode writes this name and Decode compares the root's class with it, so changing it makes
// existing files unreadable. The same holds for the item class name below.
constexpr std::string_view saveDataClass = "StandardAssets.SaveData";
constexpr std::string_view weaponItemsClass = "StandardAssets.WeaponItems";
constexpr std::string_view weaponItemsArray = "StandardAssets.WeaponItems[]";

// The order must match the values Encode writes: the Boolean, eight integers, then Items. The
// spelling must match the names Decode asks for, because a name that is not found silently leaves
// the default.
constexpr const char* saveDataMembers[] = {
    "privacyPolicyAccepted", "levelStarts", "level",       "coins",
    "incomeLevel",           "weaponLevel", "unlockLevel", "bulletLevel",
    "enviorement_index",     "Items"};
constexpr const char* weaponItemsMembers[] = {"isActive", "cellIndex", "itemIndex"};

// Ids our files use. The root must be 1; the others only have to agree with each other.
constexpr int32_t rootId = 1;
constexpr int32_t libraryId = 2;
constexpr int32_t itemsId = 3;
// Item i gets id 4 + i, so item 2 is 6. Items hold the highest ids and can grow in number without
// running into the others.
constexpr int32_t firstItemId = 4;

// Appends to the caller's vector through a reference, so that vector must outlive the Writer.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : _out(out) {}
  void Byte(uint8_t value) { _out.push_back(value); }
  void Record(Nrbf::Record type) { Byte(uint8_t(type)); }
  void Type(BinaryType type) { Byte(uint8_t(type)); }
  void Type(Primitive type) { Byte(uint8_t(type)); }
  void Bool(bool value) { Byte(value ? 1 : 0); }
  void Int32(int32_t value) {
    // Shifting the unsigned form writes the low byte first for negative numbers too: 1 gives 01 00
    // 00 00 and -1 gives FF FF FF FF.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) Byte(uint8_t(bits >> shift));
  }
  // Length first, seven bits a byte, low bits first.
  void String(std::string_view text) {
    size_t length = text.size();
    // The high bit says that another length byte follows. A length of 300 writes AC, then 300 >> 7
    // = 2 ends the loop and writes 02.
    while (length >= 0x80) {
      Byte(uint8_t(length | 0x80));
      length >>= 7;
    }
    Byte(uint8_t(length));
    _out.insert(_out.end(), text.begin(), text.end());
  }
  // Values carry no names or types, so this order must stay that of weaponItemsMembers.
  void Item(const WeaponItems& item) {
    Bool(item.isActive);
    Int32(item.cellIndex);
    Int32(item.itemIndex);
  }

 private:
  std::vector<uint8_t>& _out;
};

// Reads a member by name into `out`. Missing: `out` keeps its value. Another type: refused.
bool ReadBool(const NrbfGraph& graph, const NrbfObject& object, const char* name, bool& out,
              std::string& error) {
  const NrbfValue* value = graph.Member(object, name);
  if (value == nullptr) return true;
  if (!value->IsBoolean()) {
    error = graph.ClassName(object) + "." + name + " is not a Boolean";
    return false;
  }
  out = value->bits != 0;
  return true;
}

bool ReadInt(const NrbfGraph& graph, const NrbfObject& object, const char* name, int32_t& out,
             std::string& error) {
  const NrbfValue* value = graph.Member(object, name);
  if (value == nullptr) return true;
  if (!value->IsInt32()) {
    error = graph.ClassName(object) + "." + name + " is not an Int32";
    return false;
  }
  out = value->AsInt32();
  return true;
}

bool ReadItems(const NrbfGraph& graph, const NrbfValue& value, Decoded& result) {
  // A null Items counts as absent: the record keeps its default items and itemsInFile is not
  // touched.
  if (value.kind == NrbfValue::Kind::Null) return true;
  const NrbfObject* array = value.kind == NrbfValue::Kind::Object ? graph.Find(value.objectId)
                                                                  : nullptr;
  if (array == nullptr || array->kind != NrbfObject::Kind::Array) {
    result.error = "SaveData.Items is not an array";
    return false;
  }
  // Holds the file's own count, even when it is above SaveData::itemCount. The loop ignores the
  // surplus entries, and a shorter array leaves the remaining cells at their defaults.
  result.itemsInFile = int(array->values.size());
  for (size_t i = 0; i < array->values.size() && i < size_t(SaveData::itemCount); ++i) {
    const NrbfValue& element = array->values[i];
    if (element.kind == NrbfValue::Kind::Null) continue;  // an empty cell
    const NrbfObject* item =
        element.kind == NrbfValue::Kind::Object ? graph.Find(element.objectId) : nullptr;
    // The kind is tested before the name because only class objects have a layout to take a name
    // from.
    if (item == nullptr || item->kind != NrbfObject::Kind::Class ||
        graph.ClassName(*item) != weaponItemsClass) {
      result.error = "SaveData.Items entry " + std::to_string(i) + " is not a " +
                     std::string(weaponItemsClass);
      return false;
    }
    // Filled in place, so a failure further on leaves earlier entries changed; Decode then resets
    // the record.
    WeaponItems& entry = result.record.Items[i];
    if (!ReadBool(graph, *item, "isActive", entry.isActive, result.error) ||
        !ReadInt(graph, *item, "cellIndex", entry.cellIndex, result.error) ||
        !ReadInt(graph, *item, "itemIndex", entry.itemIndex, result.error)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void Encode(const SaveData& record, std::vector<uint8_t>& out) {
  out.clear();
  Writer w(out);

  w.Record(Record::SerializedStreamHeader);
  w.Int32(rootId);
  w.Int32(-1);  // header id
  w.Int32(1);   // major version
  w.Int32(0);   // minor version

  w.Record(Record::BinaryLibrary);
  w.Int32(libraryId);
  w.String(libraryName);

  w.Record(Record::ClassWithMembersAndTypes);
  w.Int32(rootId);
  w.String(saveDataClass);
  w.Int32(int32_t(std::size(saveDataMembers)));
  for (const char* name : saveDataMembers) w.String(name);
  // All the member types come first, followed by the extra details each type needs, in the same
  // order: nine primitive kinds, then the class name and library for Items. A new member needs an
  // entry in both runs.
  for (int i = 0; i < 9; ++i) w.Type(BinaryType::Primitive);  // the truth and eight integers
  w.Type(BinaryType::Class);                                  // Items
  w.Type(Primitive::Boolean);
  for (int i = 0; i < 8; ++i) w.Type(Primitive::Int32);
  w.String(weaponItemsArray);
  w.Int32(libraryId);
  // The previous id completes the type of Items; this one names the library of the SaveData class
  // itself.
  w.Int32(libraryId);
  w.Bool(record.privacyPolicyAccepted);
  w.Int32(record.levelStarts);
  w.Int32(record.level);
  w.Int32(record.coins);
  w.Int32(record.incomeLevel);
  w.Int32(record.weaponLevel);
  w.Int32(record.unlockLevel);
  w.Int32(record.bulletLevel);
  w.Int32(record.enviorement_index);
  // The array is not written inline. This reference points ahead to id 3, which the next record
  // must carry.
  w.Record(Record::MemberReference);
  w.Int32(itemsId);

  w.Record(Record::BinaryArray);
  w.Int32(itemsId);
  w.Byte(uint8_t(Nrbf::ArrayShape::Single));
  w.Int32(1);  // rank
  w.Int32(SaveData::itemCount);
  w.Type(BinaryType::Class);
  w.String(weaponItemsClass);
  w.Int32(libraryId);

  // The first element carries the class layout; the others point back at it.
  w.Record(Record::ClassWithMembersAndTypes);
  w.Int32(firstItemId);
  w.String(weaponItemsClass);
  w.Int32(int32_t(std::size(weaponItemsMembers)));
  for (const char* name : weaponItemsMembers) w.String(name);
  for (int i = 0; i < 3; ++i) w.Type(BinaryType::Primitive);
  w.Type(Primitive::Boolean);
  w.Type(Primitive::Int32);
  w.Type(Primitive::Int32);
  w.Int32(libraryId);
  w.Item(record.Items[0]);
  // Each further item writes its own id, then the id of the element whose layout it reuses: i = 2
  // writes 6, then 4. The values follow at once, with no names or types.
  for (int i = 1; i < SaveData::itemCount; ++i) {
    w.Record(Record::ClassWithId);
    w.Int32(firstItemId + i);
    w.Int32(firstItemId);
    w.Item(record.Items[size_t(i)]);
  }

  w.Record(Record::MessageEnd);
}

Decoded Decode(std::span<const uint8_t> data) {
  Decoded result;
  NrbfReadResult read = NrbfReader::Read(data);
  if (!read.ok) {
    result.error = std::move(read.error);
    return result;
  }
  const NrbfGraph& graph = read.graph;
  // Dereferenced without a check, so a successful read has to mean that the root id resolves.
  const NrbfObject& root = *graph.Find(graph.rootId);
  if (root.kind != NrbfObject::Kind::Class || graph.ClassName(root) != saveDataClass) {
    result.error = "the root object is " + graph.ClassName(root) + ", not a " +
                   std::string(saveDataClass);
    return result;
  }
  SaveData& record = result.record;
  const NrbfValue* items = graph.Member(root, "Items");
  // The chain stops at the first failure, so the error text describes that member and later ones
  // are not read.
  const bool ok =
      ReadBool(graph, root, "privacyPolicyAccepted", record.privacyPolicyAccepted, result.error) &&
      ReadInt(graph, root, "levelStarts", record.levelStarts, result.error) &&
      ReadInt(graph, root, "level", record.level, result.error) &&
      ReadInt(graph, root, "coins", record.coins, result.error) &&
      ReadInt(graph, root, "incomeLevel", record.incomeLevel, result.error) &&
      ReadInt(graph, root, "weaponLevel", record.weaponLevel, result.error) &&
      ReadInt(graph, root, "unlockLevel", record.unlockLevel, result.error) &&
      ReadInt(graph, root, "bulletLevel", record.bulletLevel, result.error) &&
      ReadInt(graph, root, "enviorement_index", record.enviorement_index, result.error) &&
      (items == nullptr || ReadItems(graph, *items, result));
  if (!ok) {
    // Members read before the failure are thrown away, so the caller gets a default record, not a
    // mixture. The count goes back to -1 for the same reason.
    result.record = SaveData{};
    result.itemsInFile = -1;
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace stickfall::SaveCodec
