#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "game/framework/Nrbf.h"

namespace stickfall {

// A member value or array element: null, an inline primitive, or an object of the graph by id
// (objects written inline get an id of their own, so both forms read the same).
struct NrbfValue {
  enum class Kind : uint8_t { Null, Primitive, Object };
  Kind kind = Kind::Null;
  Nrbf::Primitive primitive = Nrbf::Primitive::Null;
  uint64_t bits = 0;  // the primitive's little-endian bytes, zero-extended
  int32_t objectId = 0;

  bool IsBoolean() const { return kind == Kind::Primitive && primitive == Nrbf::Primitive::Boolean; }
  bool IsInt32() const { return kind == Kind::Primitive && primitive == Nrbf::Primitive::Int32; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
};

struct NrbfMemberType {
  Nrbf::BinaryType binaryType = Nrbf::BinaryType::Object;
  Nrbf::Primitive primitive = Nrbf::Primitive::Null;  // for Primitive and PrimitiveArray
};

// The names and types of a class, shared by every object written with a reference to it.
struct NrbfClassLayout {
  std::string name;
  std::vector<std::string> memberNames;
  std::vector<NrbfMemberType> memberTypes;
};

struct NrbfObject {
  enum class Kind : uint8_t { Class, Array };
  Kind kind = Kind::Class;
  int32_t id = 0;
  int32_t layout = -1;  // a class: index into NrbfGraph::layouts
  std::vector<NrbfValue> values;  // a class: its members in layout order; an array: its elements
};

struct NrbfGraph {
  int32_t rootId = 0;
  std::vector<NrbfClassLayout> layouts;
  std::vector<NrbfObject> objects;  // in the order they appear
  std::map<int32_t, size_t> indexById;

  const NrbfObject* Find(int32_t id) const;
  const std::string& ClassName(const NrbfObject& object) const;
  // The member of a class object with that name, or nullptr.
  const NrbfValue* Member(const NrbfObject& object, const std::string& name) const;
};

struct NrbfReadResult {
  bool ok = false;
  NrbfGraph graph;
  std::string error;  // why the data was refused, with the byte offset where that was seen
};

// Decodes a binary object graph, as far as save files use the format: header, libraries, classes
// with member types, classes that reuse an earlier class's layout, single-dimensional arrays,
// member references, nulls and the message end. Library names and object and library ids are
// taken as found, negative ones included; what matters is that every reference resolves.
// Anything else is refused with a message. It never reads outside `data`, and its bounds keep a
// hostile file from making it allocate more than a small multiple of the file's size.
class NrbfReader {
 public:
  static constexpr uint32_t maxStringBytes = 4096;
  static constexpr int32_t maxMembers = 256;
  static constexpr int32_t maxArrayLength = 65536;
  static constexpr int maxNesting = 16;

  static NrbfReadResult Read(std::span<const uint8_t> data);

 private:
  explicit NrbfReader(std::span<const uint8_t> data) : _data(data) {}

  bool Fail(std::string message);
  bool Need(size_t count, const char* what);
  bool ReadByte(uint8_t& out, const char* what);
  bool ReadInt32(int32_t& out, const char* what);
  bool ReadString(std::string& out, const char* what);
  bool CheckCount(int64_t count, size_t at, int64_t limit, size_t minBytesEach, const char* what);

  bool ReadStream();
  bool ReadLibrary();
  bool ReadLibraryReference(const char* what);
  bool ReadObject(Nrbf::Record type, size_t at, int depth, int32_t& id);
  bool ReadClassWithMembersAndTypes(int depth, int32_t& id);
  bool ReadClassWithId(int depth, int32_t& id);
  bool ReadMembers(size_t index, int depth);
  bool ReadArray(int depth, int32_t& id);
  bool ReadMemberType(NrbfMemberType& type);
  bool ReadTypeInfo(NrbfMemberType& type);
  bool ReadValue(const NrbfMemberType& type, int depth, NrbfValue& out);
  bool ReadPrimitive(Nrbf::Primitive primitive, NrbfValue& out);
  bool AddObject(int32_t id, size_t at, NrbfObject::Kind kind, size_t& index);
  bool CheckReferences();

  std::span<const uint8_t> _data;
  size_t _at = 0;
  std::string _error;
  NrbfGraph _graph;
  std::set<int32_t> _libraries;
  struct Pending {
    int32_t id;
    size_t at;
  };
  std::vector<Pending> _objectReferences;
  std::vector<Pending> _libraryReferences;
};

}  // namespace stickfall
