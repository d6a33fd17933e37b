/*
 * Parses a binary object-graph stream into an NrbfGraph: a flat list of objects, class layouts
 * shared between them, and an index by id. ReadStream loops over the top-level records; ReadObject
 * adds an object, and ReadValue calls back into ReadObject for values nested inside it. Every read
 * checks the remaining bytes first, and a failure passes up as false with one message kept in
 * _error. References may point forward, so they are collected on the way and checked at the
 * message end.
 */
#include "game/framework/NrbfReader.h"

#include <utility>

namespace stickfall {
namespace {

using Nrbf::BinaryType;
using Nrbf::Primitive;
using Nrbf::Record;

// Byte size of the primitives a member may hold; 0 for the rest (characters, decimals, strings
// and nulls), which save files never use and which are not fixed-size.
size_t PrimitiveSize(Primitive primitive) {
  switch (primitive) {
    case Primitive::Boolean:
    case Primitive::Byte:
    case Primitive::SByte:
      return 1;
    case Primitive::Int16:
    case Primitive::UInt16:
      return 2;
    case Primitive::Int32:
    case Primitive::UInt32:
    case Primitive::Single:
      return 4;
    case Primitive::Int64:
    case Primitive::UInt64:
    case Primitive::Double:
    case Primitive::TimeSpan:
    case Primitive::DateTime:
      return 8;
    default:
      return 0;
  }
}

std::string At(size_t offset) { return " at byte " + std::to_string(offset); }

}  // namespace

// The pointer goes into the object list, so it must not be kept while reading still adds objects.
// The index stores positions rather than pointers for the same reason.
const NrbfObject* NrbfGraph::Find(int32_t id) const {
  const auto found = indexById.find(id);
  return found != indexById.end() ? &objects[found->second] : nullptr;
}

const std::string& NrbfGraph::ClassName(const NrbfObject& object) const {
  // Static, because the function returns a reference.
  static const std::string array = "an array";
  return object.kind == NrbfObject::Kind::Class ? layouts[object.layout].name : array;
}

// Names and values are matched by position, which holds once an object's members have all been
// read. Arrays and unknown names give null.
const NrbfValue* NrbfGraph::Member(const NrbfObject& object, const std::string& name) const {
  if (object.kind != NrbfObject::Kind::Class) return nullptr;
  const NrbfClassLayout& layout = layouts[object.layout];
  for (size_t i = 0; i < layout.memberNames.size(); ++i) {
    if (layout.memberNames[i] == name) return &object.values[i];
  }
  return nullptr;
}

NrbfReadResult NrbfReader::Read(std::span<const uint8_t> data) {
  NrbfReader reader(data);
  NrbfReadResult result;
  result.ok = reader.ReadStream();
  // A failed read hands out only the error, never a half-built graph.
  if (result.ok) {
    result.graph = std::move(reader._graph);
  } else {
    result.error = std::move(reader._error);
  }
  return result;
}

bool NrbfReader::Fail(std::string message) {
  // The first message wins, since it comes from the place where reading went wrong. The constant
  // false lets callers write return Fail(...).
  if (_error.empty()) _error = std::move(message);
  return false;
}

bool NrbfReader::Need(size_t count, const char* what) {
  // Subtracting keeps a large count from overflowing, and _at never passes the size. With 10 bytes
  // and _at at 8, a request for 4 compares 2 with 4 and fails.
  if (_data.size() - _at >= count) return true;
  return Fail("the data ends at byte " + std::to_string(_data.size()) + ", in the middle of " +
              what);
}

bool NrbfReader::ReadByte(uint8_t& out, const char* what) {
  if (!Need(1, what)) return false;
  out = _data[_at++];
  return true;
}

bool NrbfReader::ReadInt32(int32_t& out, const char* what) {
  if (!Need(4, what)) return false;
  // Low byte first: 2C 01 00 00 gives 300. Each byte is widened to unsigned before its shift, so a
  // high top byte cannot run into a sign bit.
  const uint32_t value = uint32_t(_data[_at]) | uint32_t(_data[_at + 1]) << 8 |
                         uint32_t(_data[_at + 2]) << 16 | uint32_t(_data[_at + 3]) << 24;
  _at += 4;
  out = static_cast<int32_t>(value);
  return true;
}

// The length comes first, seven bits a byte, low bits first, at most five bytes; the text is
// UTF-8 and compared as bytes.
bool NrbfReader::ReadString(std::string& out, const char* what) {
  const size_t at = _at;
  uint32_t length = 0;
  // The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300; the clear top bit of 02 ends the loop.
  for (int i = 0;; ++i) {
    uint8_t byte = 0;
    if (!ReadByte(byte, what)) return false;
    // Four bytes have already supplied 28 bits. Allowing at most 0x07 here keeps the length within
    // 31 bits and also excludes a continuation bit, so there is no sixth byte.
    if (i == 4 && byte > 0x07) return Fail(std::string("a malformed length of ") + what + At(at));
    length |= uint32_t(byte & 0x7f) << (7 * i);
    if ((byte & 0x80) == 0) break;
  }
  if (!CheckCount(int64_t(length), at, maxStringBytes, 1, what)) return false;
  out.assign(reinterpret_cast<const char*>(_data.data() + _at), length);
  _at += length;
  return true;
}

// A length or count read at `at`: never negative, never more than the bytes left can hold (each
// item costs at least `minBytesEach`), never beyond `limit`.
bool NrbfReader::CheckCount(int64_t count, size_t at, int64_t limit, size_t minBytesEach,
                            const char* what) {
  const auto fail = [&](const std::string& why) {
    return Fail(std::string(what) + " of " + std::to_string(count) + At(at) + why);
  };
  // The sign is tested first because the cast below would turn a negative count into a huge one.
  if (count < 0) return fail(" is negative");
  // Checked before callers allocate or copy. Counts here have at most 31 bits and items cost at
  // most 8 bytes, so the product fits: 5 items of 8 bytes with 30 bytes left compare 40 with 30
  // and fail.
  if (uint64_t(count) * minBytesEach > _data.size() - _at) {
    return fail(" goes past the end of the data");
  }
  if (count > limit) return fail(" is beyond the limit of " + std::to_string(limit));
  return true;
}

bool NrbfReader::ReadStream() {
  uint8_t type = 0;
  if (!ReadByte(type, "the serialization header")) return false;
  if (type != uint8_t(Record::SerializedStreamHeader)) {
    return Fail("the data does not start with a serialization header");
  }
  int32_t headerId = 0;
  int32_t major = 0;
  int32_t minor = 0;
  // The header id is read only to move past it; the root id is kept and checked at the message
  // end.
  if (!ReadInt32(_graph.rootId, "the serialization header") ||
      !ReadInt32(headerId, "the serialization header") ||
      !ReadInt32(major, "the serialization header") ||
      !ReadInt32(minor, "the serialization header")) {
    return false;
  }
  if (major != 1 || minor != 0) {
    return Fail("format version " + std::to_string(major) + "." + std::to_string(minor) +
                " is not 1.0");
  }
  for (;;) {
    // The position of the record's type byte, for error messages.
    const size_t at = _at;
    if (!ReadByte(type, "a record type")) return false;
    switch (Record(type)) {
      case Record::MessageEnd:
        // The message end must be the last byte; anything after it rejects the whole stream.
        if (_at != _data.size()) {
          const size_t extra = _data.size() - _at;
          return Fail(std::to_string(extra) + (extra == 1 ? " byte follows" : " bytes follow") +
                      " the message end" + At(at));
        }
        return CheckReferences();
      case Record::BinaryLibrary:
        if (!ReadLibrary()) return false;
        break;
      case Record::ClassWithMembersAndTypes:
      case Record::ClassWithId:
      case Record::BinaryArray: {
        // Needed only as an output argument: a top-level object is found later through the graph's
        // index.
        int32_t id = 0;
        if (!ReadObject(Record(type), at, 0, id)) return false;
        break;
      }
      default:
        return Fail("unsupported record type " + std::to_string(type) + At(at));
    }
  }
}

bool NrbfReader::ReadLibrary() {
  const size_t at = _at;
  int32_t id = 0;
  std::string name;
  if (!ReadInt32(id, "a library record") || !ReadString(name, "a library name")) return false;
  // The name is not checked: earlier builds of the game named another code module here.
  if (!_libraries.insert(id).second) {
    return Fail("library id " + std::to_string(id) + At(at) + " is declared twice");
  }
  return true;
}

bool NrbfReader::ReadObject(Record type, size_t at, int depth, int32_t& id) {
  // Nesting is real recursion through ReadValue, so this limit bounds the call stack. Top-level
  // objects have depth 0.
  if (depth > maxNesting) {
    return Fail("objects nest deeper than " + std::to_string(maxNesting) + At(at));
  }
  switch (type) {
    case Record::ClassWithMembersAndTypes:
      return ReadClassWithMembersAndTypes(depth, id);
    case Record::ClassWithId:
      return ReadClassWithId(depth, id);
    // Both callers pass only the three object record types, so what remains is BinaryArray.
    default:
      return ReadArray(depth, id);
  }
}

// Hands back a position instead of a reference, because reading the object's members can add
// further objects and move the list.
bool NrbfReader::AddObject(int32_t id, size_t at, NrbfObject::Kind kind, size_t& index) {
  index = _graph.objects.size();
  if (!_graph.indexById.emplace(id, index).second) {
    return Fail("object id " + std::to_string(id) + At(at) + " is defined twice");
  }
  NrbfObject& object = _graph.objects.emplace_back();
  object.kind = kind;
  object.id = id;
  return true;
}

bool NrbfReader::ReadClassWithMembersAndTypes(int depth, int32_t& id) {
  const size_t at = _at;
  NrbfClassLayout layout;
  int32_t count = 0;
  if (!ReadInt32(id, "a class record") || !ReadString(layout.name, "a class name")) return false;
  const size_t countAt = _at;
  if (!ReadInt32(count, "a class record")) return false;
  // Every member costs at least a name byte and a type byte.
  if (!CheckCount(count, countAt, maxMembers, 2, "a member count")) return false;
  layout.memberNames.resize(size_t(count));
  layout.memberTypes.resize(size_t(count));
  // The stream holds three runs, not one entry per member: all names, all type bytes, then the
  // extra information of those types that have any. For an Int32 and a String member the last two
  // runs are 0 1 and then a single 8.
  for (std::string& name : layout.memberNames) {
    if (!ReadString(name, "a member name")) return false;
  }
  for (NrbfMemberType& type : layout.memberTypes) {
    if (!ReadMemberType(type)) return false;
  }
  for (NrbfMemberType& type : layout.memberTypes) {
    if (!ReadTypeInfo(type)) return false;
  }
  if (!ReadLibraryReference("a class record")) return false;

  size_t index = 0;
  if (!AddObject(id, at, NrbfObject::Kind::Class, index)) return false;
  // Object and layout are stored before the members are read, so a nested object of the same class
  // can already refer to this one with ClassWithId.
  _graph.objects[index].layout = int32_t(_graph.layouts.size());
  _graph.layouts.push_back(std::move(layout));
  return ReadMembers(index, depth);
}

// A further object of a known class: the record names an earlier object and shares its layout, so
// only the values follow.
bool NrbfReader::ReadClassWithId(int depth, int32_t& id) {
  const size_t at = _at;
  int32_t metadata = 0;
  if (!ReadInt32(id, "a class record") || !ReadInt32(metadata, "a class record")) return false;
  const NrbfObject* model = _graph.Find(metadata);
  if (model == nullptr || model->kind != NrbfObject::Kind::Class) {
    return Fail("metadata reference " + std::to_string(metadata) + At(at + 4) +
                " names no earlier class");
  }
  // Copied out now, because AddObject may move the list that model points into.
  const int32_t layout = model->layout;
  size_t index = 0;
  if (!AddObject(id, at, NrbfObject::Kind::Class, index)) return false;
  _graph.objects[index].layout = layout;
  return ReadMembers(index, depth);
}

bool NrbfReader::ReadMembers(size_t index, int depth) {
  const size_t count = _graph.layouts[_graph.objects[index].layout].memberTypes.size();
  _graph.objects[index].values.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // Nested objects grow both lists, so nothing is held by reference across ReadValue.
    const NrbfMemberType type = _graph.layouts[_graph.objects[index].layout].memberTypes[i];
    NrbfValue value;
    if (!ReadValue(type, depth, value)) return false;
    _graph.objects[index].values.push_back(value);
  }
  return true;
}

bool NrbfReader::ReadArray(int depth, int32_t& id) {
  const size_t at = _at;
  uint8_t shape = 0;
  int32_t rank = 0;
  int32_t length = 0;
  if (!ReadInt32(id, "an array record") || !ReadByte(shape, "an array record")) return false;
  // Error offsets in this record count from its id: four id bytes, the shape at 4, the rank at 5.
  if (shape != uint8_t(Nrbf::ArrayShape::Single)) {
    return Fail("array shape " + std::to_string(shape) + At(at + 4) +
                " is not single-dimensional");
  }
  if (!ReadInt32(rank, "an array record")) return false;
  if (rank != 1) return Fail("array rank " + std::to_string(rank) + At(at + 5) + " is not 1");
  // Remembered for the error message; the length can be checked only after the element type, which
  // decides what each element costs.
  const size_t lengthAt = _at;
  NrbfMemberType element;
  if (!ReadInt32(length, "an array record") || !ReadMemberType(element) ||
      !ReadTypeInfo(element)) {
    return false;
  }
  // A primitive element costs its size, anything else at least one record-type byte.
  const size_t eachBytes =
      element.binaryType == BinaryType::Primitive ? PrimitiveSize(element.primitive) : 1;
  // 1000 elements of Int32 need 4000 more bytes, 1000 object elements at least 1000. The primitive
  // size is not 0 here, as ReadTypeInfo has refused such types.
  if (!CheckCount(length, lengthAt, maxArrayLength, eachBytes, "an array length")) return false;

  size_t index = 0;
  if (!AddObject(id, at, NrbfObject::Kind::Array, index)) return false;
  _graph.objects[index].values.reserve(size_t(length));
  for (int32_t i = 0; i < length; ++i) {
    NrbfValue value;
    if (!ReadValue(element, depth, value)) return false;
    _graph.objects[index].values.push_back(value);
  }
  return true;
}

bool NrbfReader::ReadMemberType(NrbfMemberType& type) {
  const size_t at = _at;
  uint8_t value = 0;
  if (!ReadByte(value, "the member types")) return false;
  // The enum names every value from 0 to PrimitiveArray, so after this test the cast gives a known
  // type.
  if (value > uint8_t(BinaryType::PrimitiveArray)) {
    return Fail("unknown member type " + std::to_string(value) + At(at));
  }
  type.binaryType = BinaryType(value);
  return true;
}

bool NrbfReader::ReadTypeInfo(NrbfMemberType& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: {
      const size_t at = _at;
      uint8_t value = 0;
      if (!ReadByte(value, "the member types")) return false;
      type.primitive = Primitive(value);
      // Refusing types without a fixed size here means ReadPrimitive never meets one.
      if (PrimitiveSize(type.primitive) == 0) {
        return Fail("unsupported primitive type " + std::to_string(value) + At(at));
      }
      return true;
    }
    case BinaryType::SystemClass: {
      // Read only to move past it: a class value brings its own layout in its record.
      std::string name;
      return ReadString(name, "a class name");
    }
    case BinaryType::Class: {
      std::string name;
      return ReadString(name, "a class name") && ReadLibraryReference("the member types");
    }
    default:
      return true;
  }
}

// Libraries are matched at the end, so a stream may declare one after the type that names it.
bool NrbfReader::ReadLibraryReference(const char* what) {
  const size_t at = _at;
  int32_t library = 0;
  if (!ReadInt32(library, what)) return false;
  // The offset is stored too, so that a failure found at the end still points at the reference.
  _libraryReferences.push_back({library, at});
  return true;
}

bool NrbfReader::ReadPrimitive(Primitive primitive, NrbfValue& out) {
  const size_t at = _at;
  const size_t size = PrimitiveSize(primitive);
  if (!Need(size, "a member value")) return false;
  out.kind = NrbfValue::Kind::Primitive;
  out.primitive = primitive;
  out.bits = 0;
  // The raw bits, low byte first and without sign extension: an Int16 of -2 is stored as FE FF and
  // becomes 0xFFFE. Whoever uses the value has to convert it according to primitive.
  for (size_t i = 0; i < size; ++i) out.bits |= uint64_t(_data[_at + i]) << (8 * i);
  _at += size;
  if (primitive == Primitive::Boolean && out.bits > 1) {
    return Fail("truth value " + std::to_string(out.bits) + At(at) + " is neither 0 nor 1");
  }
  return true;
}

bool NrbfReader::ReadValue(const NrbfMemberType& type, int depth, NrbfValue& out) {
  // Primitives stand in the stream bare, with no record type before them; every other value starts
  // with one.
  if (type.binaryType == BinaryType::Primitive) return ReadPrimitive(type.primitive, out);
  for (;;) {
    const size_t at = _at;
    uint8_t record = 0;
    if (!ReadByte(record, "a member value")) return false;
    switch (Record(record)) {
      case Record::BinaryLibrary:  // a library may be declared just before its first object
        if (!ReadLibrary()) return false;
        // A library is not a value, so the loop goes on to the next record for the same member.
        continue;
      case Record::ObjectNull:
        out.kind = NrbfValue::Kind::Null;
        return true;
      case Record::MemberReference:
        out.kind = NrbfValue::Kind::Object;
        if (!ReadInt32(out.objectId, "a member reference")) return false;
        // The target may still come later in the stream. The id starts one byte after the record
        // type, hence at + 1.
        _objectReferences.push_back({out.objectId, at + 1});
        return true;
      case Record::ClassWithMembersAndTypes:
      case Record::ClassWithId:
      case Record::BinaryArray:
        out.kind = NrbfValue::Kind::Object;
        // ReadObject fills in the id, so a nested object is held by id just like a reference; its
        // data sits in the graph's flat list.
        return ReadObject(Record(record), at, depth + 1, out.objectId);
      default:
        return Fail("record type " + std::to_string(record) + At(at) +
                    " cannot stand for a member value");
    }
  }
}

// Runs once, at the message end, when all libraries and objects are known. After it succeeds, Find
// returns an object for the root and for each object id held in a value.
bool NrbfReader::CheckReferences() {
  for (const Pending& reference : _libraryReferences) {
    if (!_libraries.contains(reference.id)) {
      return Fail("library id " + std::to_string(reference.id) + At(reference.at) +
                  " is never declared");
    }
  }
  for (const Pending& reference : _objectReferences) {
    if (_graph.Find(reference.id) == nullptr) {
      return Fail("reference to object " + std::to_string(reference.id) + At(reference.at) +
                  " never resolves");
    }
  }
  if (_graph.Find(_graph.rootId) == nullptr) {
    return Fail("root object " + std::to_string(_graph.rootId) + " is never defined");
  }
  return true;
}

}  // namespace stickfall
