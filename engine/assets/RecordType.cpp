// The readers and writers of every field kind, and of reflected records.
#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <limits>
#include <sstream>

#include "engine/assets/ColorNames.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/LayerNames.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflect.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"

namespace sf {

// Gives a pointer into `fields`, or null for an unknown name. It holds only as long as the list is
// not changed, since a vector that grows moves its elements.
const FieldInfo* RecordType::Field(std::string_view fieldName) const {
  for (const FieldInfo& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

// Same rules as Field: the first match wins, null when there is none, and the pointer goes into
// `methods`.
const MethodInfo* RecordType::Method(std::string_view methodName) const {
  for (const MethodInfo& method : methods) {
    if (method.name == methodName) return &method;
  }
  return nullptr;
}

namespace {

// A stream prints 100.0f as "100", where std::to_string would give "100.000000"; the text goes
// into messages for designers.
std::string Shown(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// A field with a range never leaves the reader outside it: a value past it is clamped and the
// file named, so a script that writes "levelCount": 2147483647 gets a message instead of a game
// that runs out of memory. True when the value was handled here.
bool KeepInRange(const FieldInfo& field, const ValueType& type, void* value, const Json& json,
                 ContentReader& reader) {
  const std::string range = Shown(field.min) + " to " + Shown(field.max);
  if (type.kind == FieldKind::Int && json.is_number_integer()) {
    // The bounds are rounded inwards so that the kept integer is itself in range: 0.5 to 9.5
    // allows 1 to 9.
    const auto low = static_cast<int64_t>(std::ceil(field.min));
    const auto high = static_cast<int64_t>(std::floor(field.max));
    // Unsigned numbers are compared as unsigned, because one past the int64_t limit would turn
    // negative in get<int64_t>() and pass as small.
    const bool above = json.is_number_unsigned() ? json.get<uint64_t>() > static_cast<uint64_t>(high)
                                                 : json.get<int64_t>() > high;
    // JSON reads every number from 0 up as unsigned, so 0 under a range from 1 is "below" too.
    const bool below = json.is_number_unsigned()
                           ? low > 0 && json.get<uint64_t>() < static_cast<uint64_t>(low)
                           : json.get<int64_t>() < low;
    // In range, so nothing is written here and the normal reader stores the value.
    if (!above && !below) return false;
    *static_cast<int*>(value) = static_cast<int>(below ? low : high);
    reader.Expected("an integer from " + range + " (kept at " + std::to_string(below ? low : high) +
                        ")",
                    json);
    return true;
  }
  if (type.kind == FieldKind::Float && json.is_number()) {
    // Compared as a double, before any narrowing: 1e39 under a range of 0 to 10 is kept at 10
    // instead of being refused as no float. Both ends belong to the range.
    const double number = json.get<double>();
    if (number >= field.min && number <= field.max) return false;
    const float kept = number < field.min ? field.min : field.max;
    *static_cast<float*>(value) = kept;
    reader.Expected("a number from " + range + " (kept at " + Shown(kept) + ")", json);
    return true;
  }
  // A value of another type, such as a text or 3.5 for an integer, is left to the field's own
  // reader, which reports it.
  return false;
}

}  // namespace

namespace content {

// Reads one value and applies the field's range. A single number is checked before it is read, the
// numbers of a list or vector afterwards, when they have a place to be put back into.
void ReadField(const FieldInfo& field, const Json& json, void* value, ContentReader& reader) {
  // True means that the clamped value is already stored and reported; running the reader as well
  // would overwrite it with the number from the file.
  if (field.hasRange && KeepInRange(field, *field.type, value, json, reader)) return;
  field.type->read(json, value, reader);
  // The elements of a Vector are judged as floats; other types name their element type themselves,
  // or have none.
  const ValueType* element =
      field.type->kind == FieldKind::Vector ? &ValueTypeOf<float>() : field.type->element;
  if (!field.hasRange || element == nullptr || field.type->elementAt == nullptr || !json.is_array() ||
      (element->kind != FieldKind::Int && element->kind != FieldKind::Float)) {
    return;
  }
  // The list (or vector) was read as it stands; an element past the range is put back into it
  // here. One the reader refused is left as it was, so only the elements it holds are looked at.
  const size_t count = std::min(json.size(), field.type->count(value));
  // `count` is the smaller of the two sizes, so neither json[i] nor elementAt(value, i) runs past
  // its end. With 4 entries in the file and 3 floats in the vector, three are checked.
  for (size_t i = 0; i < count; ++i) {
    auto at = reader.At(i);
    // The result is not needed: an element in range has been read already, and one outside it is
    // overwritten with the nearest bound.
    KeepInRange(field, *element, field.type->elementAt(value, i), json[i], reader);
  }
}

}  // namespace content

// Fills the record key by key from the file. A field that the file does not name keeps the value
// it had, so the caller's defaults stand. Faults go to the reader and do not stop the remaining
// keys from being read.
void RecordType::Read(const Json& json, void* record, ContentReader& reader) const {
  if (!json.is_object()) {
    reader.Expected("an object of " + name + " values", json);
    return;
  }
  for (const auto& [key, value] : json.items()) {
    auto at = reader.At(key);
    const FieldInfo* field = Field(key);
    if (field == nullptr) {
      // The message lists the known fields, so that a misspelt key can be put right from the log
      // alone.
      std::string known;
      for (const FieldInfo& each : fields) known += (known.empty() ? "" : ", ") + each.name;
      reader.Fail(name + " has no field \"" + key + "\"" +
                  (known.empty() ? std::string(" (it has no fields)") : "; its fields: " + known));
      continue;
    }
    // Such a field gets the whole record instead of the address of one value. It skips ReadField,
    // so neither the range nor `checkValue` is applied to it here.
    if (field->readVia) {
      field->readVia(*field, value, record, reader);
    } else {
      content::ReadField(*field, value, field->access(record), reader);
      // Runs after the read, so the check sees the value as stored, clamping included.
      if (reader.checking && field->checkValue) field->checkValue(field->access(record), reader);
    }
  }
}

// Writes every field, also those that still have their default. `writeVia` takes precedence and
// gets the whole record; otherwise the field's type writes the value at its address.
Json RecordType::Write(const void* record, ContentWriter& writer) const {
  Json out = Json::object();
  for (const FieldInfo& field : fields) {
    out[field.name] = field.writeVia
                          ? field.writeVia(record, writer)
                          : field.type->write(field.access(const_cast<void*>(record)), writer);
  }
  return out;
}

// Hands the references held in the record to the visitor. Fields without `access` have no address
// to visit and are passed over, as are types with no `visitRefs`.
void RecordType::VisitRefs(void* record, RefVisitor& visitor) const {
  for (const FieldInfo& field : fields) {
    if (field.access && field.type->visitRefs != nullptr) {
      field.type->visitRefs(field.access(record), visitor);
    }
  }
}

// Finds the name to show for a C++ type: the registered component name first, then the asset kind,
// and the demangled type name only when neither knows it.
std::string RecordNameOf(const std::type_info& type) {
  for (const ComponentType* component : ComponentTypes::All()) {
    if (component->cppType != nullptr && *component->cppType == type) return component->name;
  }
  if (const AssetKind* kind = ContentTypes::FindAssetKind(type)) return kind->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // When demangling fails the raw type name is used, so the result is still something to print.
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  // __cxa_demangle allocates with malloc, so the buffer is released with free, which accepts null.
  // It must come after the copy into `name`.
  std::free(demangled);
  // Records are named as the game declares them, without the namespaces.
  const size_t colon = name.rfind("::");
  // "sf::Door" becomes "Door"; the 2 skips the colons.
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace content {

bool IsFloat(const Json& json) {
  // A double such as 1e39 is a number to JSON, but a float holds no such value: it would become
  // an infinity and poison every sum it enters.
  return json.is_number() && std::isfinite(json.get<double>()) &&
         std::abs(json.get<double>()) <= std::numeric_limits<float>::max();
}

// Tells whether the number fits an int, so that get<int>() cannot cut it short. Unsigned numbers
// have a branch of their own: read as int64_t, a very large one could turn negative and slip
// through. 2147483647 passes, 2147483648 does not.
bool IsInt(const Json& json) {
  if (json.is_number_unsigned()) {
    return json.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  }
  return json.is_number_integer() && json.get<int64_t>() >= std::numeric_limits<int>::min() &&
         json.get<int64_t>() <= std::numeric_limits<int>::max();
}

// Like the readers below it, reports a value of the wrong type and leaves `value` as it was, so a
// bad entry never replaces a default.
void ReadBool(const Json& json, bool& value, ContentReader& reader) {
  if (!json.is_boolean()) return reader.Expected("true or false", json);
  value = json.get<bool>();
}

void ReadInt(const Json& json, int& value, ContentReader& reader) {
  if (!IsInt(json)) {
    // 3.0 is not an integer either: a designer who wrote it probably meant a different field.
    return reader.Expected("an integer", json);
  }
  value = json.get<int>();
}

void ReadFloat(const Json& json, float& value, ContentReader& reader) {
  if (!IsFloat(json)) return reader.Expected("a number", json);
  value = json.get<float>();
}

void ReadText(const Json& json, std::string& value, ContentReader& reader) {
  if (!json.is_string()) return reader.Expected("a text", json);
  value = json.get<std::string>();
}

void ReadFloats(const Json& json, float* values, int count, ContentReader& reader) {
  const std::string expected = "a list of " + std::to_string(count) + " numbers";
  if (!json.is_array() || json.size() != static_cast<size_t>(count)) {
    return reader.Expected(expected, json);
  }
  for (const Json& element : json) {
    // All elements are checked before the first one is stored, so a list with one bad number does
    // not leave `values` half changed.
    if (!IsFloat(element)) return reader.Expected(expected, json);
  }
  for (int i = 0; i < count; ++i) values[i] = json[i].get<float>();
}

namespace {
// Null until SetColorNames is called; until then FindColorName knows no name, and a colour given
// by name is reported as a fault.
ColorLookup gColorNames = nullptr;
}  // namespace

void SetColorNames(ColorLookup lookup) { gColorNames = lookup; }

bool FindColorName(std::string_view name, glm::vec4& color) {
  return gColorNames != nullptr && gColorNames(name, color);
}

namespace {
// Works like gColorNames: until a lookup is set, no size name is found.
TextSizeLookup gTextSizeNames = nullptr;
}  // namespace

void SetTextSizeNames(TextSizeLookup lookup) { gTextSizeNames = lookup; }

bool FindTextSizeName(std::string_view name, int& size) {
  return gTextSizeNames != nullptr && gTextSizeNames(name, size);
}

void ReadTextSize(const Json& json, int& value, ContentReader& reader) {
  const char* expected = "a text size: an integer or the name of a size of the type scale";
  if (json.is_number_integer()) {
    value = json.get<int>();
    return;
  }
  // The lookup writes to a local, so an unknown name leaves `value` untouched.
  int size = 0;
  if (!json.is_string() || !FindTextSizeName(json.get_ref<const std::string&>(), size)) {
    return reader.Expected(expected, json);
  }
  value = size;
}

// Accepts three forms of a colour and builds it in a local that is copied out at the end, so any
// refusal on the way leaves `value` as it was.
void ReadColor(const Json& json, glm::vec4& value, ContentReader& reader) {
  const char* expected =
      "a colour: {\"r\", \"g\", \"b\", \"a\"}, a list of 3 or 4 numbers, or a colour's name";
  // Alpha starts at 1, so it may be left out: [1, 0.5, 0] gives (1, 0.5, 0, 1).
  glm::vec4 color{0, 0, 0, 1};
  if (json.is_string()) {
    if (!FindColorName(json.get_ref<const std::string&>(), color)) {
      return reader.Expected(expected, json);
    }
  } else if (json.is_array()) {
    if (json.size() < 3 || json.size() > 4) return reader.Expected(expected, json);
    for (size_t i = 0; i < json.size(); ++i) {
      if (!IsFloat(json[i])) return reader.Expected(expected, json);
      color[static_cast<int>(i)] = json[i].get<float>();
    }
  } else if (json.is_object()) {
    const char* channels[] = {"r", "g", "b", "a"};
    for (const auto& [key, channel] : json.items()) {
      // Named, since some compilers cannot capture a structured binding in a lambda.
      const std::string& keyName = key;
      const auto* found = std::find_if(std::begin(channels), std::end(channels),
                                       [&keyName](const char* name) { return keyName == name; });
      // An unknown key refuses the whole colour, so a misspelt "alpha" is not quietly ignored.
      if (found == std::end(channels) || !IsFloat(channel)) {
        return reader.Expected(expected, json);
      }
      // The place of the name in `channels` is the component's index: "b" is at 2 and sets
      // color[2].
      color[static_cast<int>(found - std::begin(channels))] = channel.get<float>();
    }
    // Only r, g and b must be there. The loop stops before "a", which has its default.
    for (int i = 0; i < 3; ++i) {
      if (!json.contains(channels[i])) return reader.Expected(expected, json);
    }
  } else {
    return reader.Expected(expected, json);
  }
  value = color;
}

Json WriteColor(const glm::vec4& value) {
  return Json{{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}};
}

// Reads three numbers as Euler angles or four as a quaternion in the order x, y, z, w. Every
// element is checked first, so the conversions below work on finite floats.
void ReadRotation(const Json& json, glm::quat& value, ContentReader& reader) {
  const std::string expected = ContentValue<glm::quat>::Expected();
  if (!json.is_array() || (json.size() != 3 && json.size() != 4)) {
    return reader.Expected(expected, json);
  }
  for (const Json& element : json) {
    if (!IsFloat(element)) return reader.Expected(expected, json);
  }
  if (json.size() == 3) {
    value = Math::Euler({json[0].get<float>(), json[1].get<float>(), json[2].get<float>()});
    return;
  }
  // The file has w last, but this constructor takes it first, hence json[3] before the others.
  const glm::quat read(json[3].get<float>(), json[0].get<float>(), json[1].get<float>(),
                       json[2].get<float>());
  // A quaternion of almost no length has no direction to keep, and dividing by its length would
  // give infinities or NaN. One such as [0, 0, 0, 2] is scaled to [0, 0, 0, 1] instead.
  const float length = glm::length(read);
  if (length < Math::kNormalizeEpsilon) return reader.Expected("a quaternion of length 1", json);
  // Written quaternions come back bit for bit; only hand-written ones that are off get scaled.
  value = std::abs(length - 1.0f) > Math::kNormalizeEpsilon ? read / length : read;
}

// Builds a bit mask from a list of layer names or numbers. It goes through the whole list to
// report every bad entry, but stores the mask only if there was none. An empty list is valid and
// gives 0.
void ReadLayerMask(const Json& json, uint32_t& value, ContentReader& reader) {
  if (!json.is_array()) return reader.Expected("a list of layer names", json);
  uint32_t mask = 0;
  bool ok = true;
  for (size_t i = 0; i < json.size(); ++i) {
    auto at = reader.At(i);
    const Json& entry = json[i];
    int layer = -1;
    if (entry.is_string()) {
      layer = LayerNames::ToLayer(entry.get<std::string>());
      if (layer < 0) {
        reader.Fail("expected a layer name from Layers.json, got " + ContentReader::Describe(entry));
        ok = false;
        continue;
      }
    } else if (entry.is_number_unsigned() && entry.get<uint64_t>() < LayerNames::kCount) {
      layer = entry.get<int>();  // a layer that has no name yet
    } else {
      reader.Expected("a layer name", entry);
      ok = false;
      continue;
    }
    // Layers 0 and 3 give 1 | 8 = 9; naming a layer twice changes nothing.
    mask |= 1u << layer;
  }
  if (ok) value = mask;
}

// Lists the set bits from the lowest up: 9 gives layers 0 and 3. A layer without a name is written
// as its number, which ReadLayerMask accepts, so its bit is not lost on the way through a file.
Json WriteLayerMask(uint32_t value) {
  Json out = Json::array();
  for (int layer = 0; layer < LayerNames::kCount; ++layer) {
    if ((value & (1u << layer)) == 0) continue;
    const std::string name = LayerNames::ToName(layer);
    if (name.empty()) {
      out.push_back(layer);
    } else {
      out.push_back(name);
    }
  }
  return out;
}

// Returns the position of the text in `names`, or -1 after reporting the fault. The caller must
// test for -1 before it turns the result into an enum value.
int ReadEnum(const Json& json, const std::vector<std::string>& names, ContentReader& reader) {
  if (json.is_string()) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == json.get<std::string>()) return static_cast<int>(i);
    }
  }
  std::string expected = "one of";
  for (const std::string& name : names) expected += " \"" + name + "\"";
  reader.Expected(expected, json);
  return -1;
}

// Null comes back in two cases: the file says null, which is no fault and sets `isNull`, or the
// path is bad, which has been reported. Callers need `isNull` to tell them apart.
SceneObject* ReadObjectPath(const Json& json, ContentReader& reader, bool& isNull) {
  isNull = json.is_null();
  if (isNull) return nullptr;
  if (!json.is_string()) {
    reader.Expected("the path of an object (\".\" for the root) or null", json);
    return nullptr;
  }
  SceneObject* found = reader.Resolve(json.get<std::string>());
  if (found == nullptr) {
    reader.Fail("expected the path of an object " +
                std::string(reader.scopeScene != nullptr ? "of this scene"
                                                         : "inside this template") +
                ", nothing is at " + json.dump());
  }
  return found;
}

// Returning nullptr gives a JSON null. An object for which the writer has no path is written as
// null as well.
Json WriteObjectPath(const SceneObject* object, ContentWriter& writer) {
  if (object == nullptr) return nullptr;
  const std::string path = writer.PathOf(*object);
  if (path.empty()) return nullptr;
  return path;
}

bool CheckList(const Json& json, ContentReader& reader, const std::string& expected) {
  if (json.is_array()) return true;
  reader.Expected(expected, json);
  return false;
}

// Loads the asset that a resource path names, for a field of the given C++ type. As in
// ReadObjectPath, a null result with `isNull` false means that a fault has been reported.
void* LoadAsset(const Json& json, ContentReader& reader, const std::type_info& type, bool& isNull) {
  isNull = json.is_null();
  if (isNull) return nullptr;
  const AssetKind* kind = ContentTypes::FindAssetKind(type);
  // Messages need a name even for a type that is no asset kind, so RecordNameOf steps in.
  const std::string kindName = kind != nullptr ? kind->name : RecordNameOf(type);
  if (!json.is_string()) {
    reader.Expected("the resource path of a " + kindName + " or null", json);
    return nullptr;
  }
  if (kind == nullptr) {
    reader.Fail(kindName + " is not a registered asset kind");
    return nullptr;
  }
  if (*kind->cppType == typeid(ObjectTemplate)) {
    // A template naming one that is being built (itself, say a projectile that fires copies of
    // itself) would load it again from inside itself, for ever.
    const std::string refused = ObjectTemplate::RefusalFor(json.get<std::string>(), "refer to");
    // This must be asked before `load` below, since the load is what would start the endless
    // nesting.
    if (!refused.empty()) {
      reader.Fail(refused);
      return nullptr;
    }
  }
  void* asset = kind->load(json.get<std::string>());
  // WriteAssetPath later finds the path by the asset's address, so it is remembered here, at the
  // load.
  if (asset != nullptr) ContentTypes::RememberPath(asset, json.get<std::string>());
  if (asset == nullptr) {
    reader.Fail("expected the resource path of a " + kindName + ", nothing loads from " +
                json.dump());
  }
  return asset;
}

// An asset with no remembered path is written as null, the same as no asset.
Json WriteAssetPath(const void* asset) {
  if (asset == nullptr) return nullptr;
  const std::string path = ContentTypes::PathOf(asset);
  if (path.empty()) return nullptr;
  return path;
}

namespace {

// SetActive belongs to the object itself and not to one of its components, so it gets a small
// record of its own. The record is static because the returned reference points into its method
// list.
const MethodInfo& SetActiveMethod() {
  static const RecordType record = [] {
    RecordType made;
    Reflector<SceneObject>(made).Method("SetActive", &SceneObject::SetActive);
    return made;
  }();
  return record.methods.front();
}

// Checks the argument of a binding against the kind the method takes and stores it. Returns false
// after reporting a fault, and the binding must then not be made.
bool ReadArgument(const Json* json, const MethodInfo& method, BoundArgument& argument,
                  ContentReader& reader) {
  // Indexed by ArgumentKind, so the texts must stay in the order of its enumerators.
  static const char* names[] = {"no argument", "true or false", "an integer", "a number",
                                "a text", "one of"};
  const ArgumentKind kind = method.argument;
  std::string expected = names[static_cast<int>(kind)];
  for (const std::string& name : method.argumentNames) expected += " \"" + name + "\"";
  // No "argument" key at all, which only a method without an argument allows. A key that holds
  // null is a different case and goes through the switch.
  if (json == nullptr) {
    if (kind == ArgumentKind::None) return true;
    reader.Fail(std::string("this method needs an \"argument\": ") + expected);
    return false;
  }
  auto at = reader.At("argument");
  switch (kind) {
    // A method without an argument refuses any value, even null, instead of ignoring it.
    case ArgumentKind::None: reader.Expected(expected, *json); return false;
    case ArgumentKind::Bool:
      if (!json->is_boolean()) break;
      argument = json->get<bool>();
      return true;
    case ArgumentKind::Int:
      if (!IsInt(*json)) break;
      argument = json->get<int>();
      return true;
    case ArgumentKind::Float:
      if (!IsFloat(*json)) break;
      argument = json->get<float>();
      return true;
    case ArgumentKind::Text:
      if (!json->is_string()) break;
      argument = json->get<std::string>();
      return true;
    case ArgumentKind::Enum:
      if (!json->is_string()) break;
      for (size_t i = 0; i < method.argumentNames.size(); ++i) {
        if (method.argumentNames[i] != json->get<std::string>()) continue;
        // An enum argument is stored as the position of its name, as an int: the second name gives
        // 1.
        argument = static_cast<int>(i);
        return true;
      }
      break;
  }
  // Each `break` above ends up here, so every mismatch is reported in the same way.
  reader.Expected(expected, *json);
  return false;
}

// Resolves one binding in steps: its shape, the target object, the method on it, then the
// argument. `bind` is called only when all of them succeed, so a faulty entry adds no half-made
// binding.
void ReadBinding(const Json& entry, ContentReader& reader, const EventBinder& bind) {
  const char* shape = "a binding {\"target\": path, \"method\": \"Type.Method\", \"argument\"?}";
  if (!entry.is_object() || !entry.contains("target") || !entry.contains("method") ||
      !entry["method"].is_string()) {
    return reader.Expected(shape, entry);
  }
  for (const auto& [key, value] : entry.items()) {
    if (key != "target" && key != "method" && key != "argument") {
      auto at = reader.At(key);
      return reader.Fail("a binding has only \"target\", \"method\" and \"argument\"");
    }
  }
  SceneObject* target = nullptr;
  {
    auto at = reader.At("target");
    bool isNull = false;
    target = ReadObjectPath(entry["target"], reader, isNull);
    // ReadObjectPath takes null as a valid answer and reports nothing, but a binding cannot do
    // without a target.
    if (isNull) reader.Expected("the path of an object", entry["target"]);
  }
  if (target == nullptr) return;
  const MethodInfo* info = nullptr;
  Object* bound = nullptr;
  {
    auto at = reader.At("method");
    const std::string method = entry["method"].get<std::string>();
    // Splits at the last dot: "Door.Open" gives the type "Door" and the method "Open".
    const size_t dot = method.rfind('.');
    const std::string typeName = dot == std::string::npos ? std::string() : method.substr(0, dot);
    const std::string methodName = dot == std::string::npos ? method : method.substr(dot + 1);
    if (typeName == "SceneObject" && methodName == "SetActive") {
      info = &SetActiveMethod();
      bound = target;
    } else {
      const ComponentContent* content = ContentTypes::FindComponent(typeName);
      info = content != nullptr ? content->record->Method(methodName) : nullptr;
      if (info == nullptr) {
        return reader.Fail("expected \"Type.Method\" of a method that content may bind, got \"" +
                           method + "\"");
      }
      // Types are compared by the address of their type object, and the first matching component
      // is bound, even if the object has several.
      for (const auto& component : target->components()) {
        if (&component->type() == content->type) {
          bound = component.get();
          break;
        }
      }
      if (bound == nullptr) {
        return reader.Fail("the object \"" + entry["target"].get<std::string>() + "\" has no " +
                           typeName);
      }
    }
  }
  BoundArgument value;
  const Json* argument = entry.contains("argument") ? &entry["argument"] : nullptr;
  // The block above has closed by now, so a fault in the argument is reported under "argument" and
  // not under "method".
  if (ReadArgument(argument, *info, value, reader)) bind(*bound, *info, value);
}

}  // namespace

// Entries are read independently: a bad one is reported with its index, and the others are still
// bound in list order.
void ReadEvent(const Json& json, ContentReader& reader, const EventBinder& bind) {
  if (!CheckList(json, reader, "a list of event bindings")) return;
  for (size_t i = 0; i < json.size(); ++i) {
    auto at = reader.At(i);
    ReadBinding(json[i], reader, bind);
  }
}

namespace {

// A step key has an infinite tangent, which JSON cannot write as a number.
bool ReadTangent(const Json& json, float& value) {
  if (IsFloat(json)) {
    value = json.get<float>();
    return true;
  }
  // These are the two texts that WriteTangent produces, so an infinite tangent survives being
  // written and read again.
  if (json == "Infinity" || json == "-Infinity") {
    value = (json == "Infinity" ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
    return true;
  }
  return false;
}

// The JSON library writes an infinite number as null, which would lose the tangent and its sign,
// so it is written as a text.
Json WriteTangent(float value) {
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

}  // namespace

// Reads curve keys as arrays of time, value, in tangent and out tangent, in that order. A
// malformed curve leaves `keys` alone; once the shape is right the list is replaced, and a bad key
// is reported and left out while the rest are kept.
void ReadCurveKeys(const Json& json, std::vector<std::array<float, 4>>& keys,
                   ContentReader& reader) {
  if (!json.is_object() || !json.contains("keys") || !json["keys"].is_array() || json.size() != 1) {
    return reader.Expected("a curve: {\"keys\": [{\"time\", \"value\", \"inTangent\", "
                           "\"outTangent\"}]}",
                           json);
  }
  auto at = reader.At("keys");
  const Json& list = json["keys"];
  keys.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    auto atKey = reader.At(i);
    const Json& key = list[i];
    // Tangents that the file leaves out stay 0.
    std::array<float, 4> read{0, 0, 0, 0};
    bool ok = key.is_object() && key.contains("time") && key.contains("value");
    if (ok) {
      for (const auto& [name, value] : key.items()) {
        if (name == "time" || name == "value") {
          ok = ok && IsFloat(value);
          if (IsFloat(value)) read[name == "time" ? 0 : 1] = value.get<float>();
        } else if (name == "inTangent" || name == "outTangent") {
          // `read` has the in tangent at 2 and the out tangent at 3, matching the indices in
          // WriteCurveKeys.
          ok = ok && ReadTangent(value, read[name == "inTangent" ? 2 : 3]);
        } else {
          ok = false;
        }
      }
    }
    if (!ok) {
      reader.Expected("a key {\"time\", \"value\"} with numbers, and optional \"inTangent\", "
                      "\"outTangent\"",
                      key);
      continue;
    }
    keys.push_back(read);
  }
}

// Writes the form that ReadCurveKeys accepts, with both tangents always given.
Json WriteCurveKeys(const std::vector<std::array<float, 4>>& keys) {
  Json list = Json::array();
  for (const auto& key : keys) {
    list.push_back(Json{{"time", key[0]},
                        {"value", key[1]},
                        {"inTangent", WriteTangent(key[2])},
                        {"outTangent", WriteTangent(key[3])}});
  }
  return Json{{"keys", list}};
}

}  // namespace content

// Built on the first call and shared from then on, so the reference stays good for later callers.
// The casts are unchecked: `value` must point at a glm::vec4.
const ValueType& ColorValueType() {
  static const ValueType type = [] {
    ValueType made;
    made.kind = FieldKind::Color;
    made.expected = "a colour";
    made.read = [](const Json& json, void* value, ContentReader& reader) {
      content::ReadColor(json, *static_cast<glm::vec4*>(value), reader);
    };
    made.write = [](const void* value, ContentWriter&) -> Json {
      return content::WriteColor(*static_cast<const glm::vec4*>(value));
    };
    return made;
  }();
  return type;
}

// Shared in the same way, for an int that may also be given by name. The name itself is not kept,
// so writing gives the number it stood for.
const ValueType& TextSizeValueType() {
  static const ValueType type = [] {
    ValueType made;
    made.kind = FieldKind::Int;  // a number where it is edited and written; a name is read only
    made.expected = "a text size";
    made.read = [](const Json& json, void* value, ContentReader& reader) {
      content::ReadTextSize(json, *static_cast<int*>(value), reader);
    };
    made.write = [](const void* value, ContentWriter&) -> Json { return *static_cast<const int*>(value); };
    return made;
  }();
  return type;
}

// For a uint32_t with one bit per layer. It has a kind of its own, so KeepInRange, which handles
// only Int and Float, leaves it alone.
const ValueType& LayerMaskValueType() {
  static const ValueType type = [] {
    ValueType made;
    made.kind = FieldKind::LayerMask;
    made.expected = "a list of layer names";
    made.read = [](const Json& json, void* value, ContentReader& reader) {
      content::ReadLayerMask(json, *static_cast<uint32_t*>(value), reader);
    };
    made.write = [](const void* value, ContentWriter&) -> Json {
      return content::WriteLayerMask(*static_cast<const uint32_t*>(value));
    };
    return made;
  }();
  return type;
}

}  // namespace sf
