#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/ContentReader.h"
#include "engine/core/Assert.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace sf {

struct RecordType;

// What an inspector shows for a field; the loader itself only needs the ValueType's functions.
enum class FieldKind {
  Bool, Int, Float, Text, Enum, Vector, Color, Rotation, LayerMask, Curve, List, Record,
  ObjectRef, ComponentRef, AssetRef, Event,
};

// How one C++ value type is read from and written to JSON. Made once per type by ValueTypeOf.
struct ValueType {
  FieldKind kind = FieldKind::Record;
  std::string expected;  // for messages: "a number", "a list of colours"
  void (*read)(const Json& json, void* value, ContentReader& reader) = nullptr;
  Json (*write)(const void* value, ContentWriter& writer) = nullptr;
  void (*visitRefs)(void* value, RefVisitor& visitor) = nullptr;  // null: holds no Ref
  const ValueType* element = nullptr;                             // lists
  // Lists and vectors: how many elements the value holds and where one is, so a field's Range
  // reaches them.
  size_t (*count)(const void* list) = nullptr;
  void* (*elementAt)(void* list, size_t index) = nullptr;
  const RecordType* (*record)() = nullptr;                        // nested records
  std::vector<std::string> enumNames;                             // enumerations
};

// One reflected field: the name content files use (as the game declares it) and where it lives.
struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  std::function<void*(void*)> access;  // record -> member; empty for a property
  // Properties read and write through the class instead. The field is passed so its Range
  // applies to the value before the setter sees it.
  std::function<void(const FieldInfo& field, const Json& json, void* record, ContentReader& reader)>
      readVia;
  std::function<Json(const void* record, ContentWriter& writer)> writeVia;
  // For an inspector: shown only while the named truth field has the given value.
  std::string hideUnless;
  bool hideUnlessValue = true;
  std::string tooltip;
  bool hasRange = false;
  float min = 0;
  float max = 0;

  FieldInfo& HideUnless(std::string field, bool value = true) {
    hideUnless = std::move(field);
    hideUnlessValue = value;
    return *this;
  }
  FieldInfo& Tooltip(std::string text) {
    tooltip = std::move(text);
    return *this;
  }
  // Content outside the range is clamped into it, with a message naming file, path and value.
  // Give one to every number that sizes a list or a loop. On a list of numbers or a vector it
  // bounds each element; on a property, the value handed to the setter.
  FieldInfo& Range(float low, float high) {
    hasRange = true;
    min = low;
    max = high;
    return *this;
  }
  // What only `stickfall assets check` looks at after reading the field: things the game needs
  // elsewhere (the files a count asks for). V is the field's own type.
  template <class V>
  FieldInfo& Check(void (*check)(const V& value, ContentReader& reader)) {
    checkValue = [check](const void* value, ContentReader& reader) {
      check(*static_cast<const V*>(value), reader);
    };
    return *this;
  }
  std::function<void(const void* value, ContentReader& reader)> checkValue;
};

// The constant argument that an event binding in content passes to its method.
using BoundArgument = std::variant<std::monostate, bool, int, float, std::string>;
// Enum: a value of an enumeration, written by its name ("shootMode"), bound as its index.
enum class ArgumentKind { None, Bool, Int, Float, Text, Enum };

// A method that content may bind to an event list ("PanelManager.StartGame").
struct MethodInfo {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  std::vector<std::string> argumentNames;  // the value names of an Enum argument
  // target is the object the binding points at; it is always of the reflected type.
  std::function<void(Object& target, const BoundArgument& argument)> invoke;
};

// The reflected fields (and bindable methods) of a component, settings asset or plain record.
struct RecordType {
  std::string name;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* Field(std::string_view fieldName) const;
  const MethodInfo* Method(std::string_view methodName) const;
  // Reads the fields a JSON object names; unknown names and wrong kinds are reported.
  void Read(const Json& json, void* record, ContentReader& reader) const;
  Json Write(const void* record, ContentWriter& writer) const;
  void VisitRefs(void* record, RefVisitor& visitor) const;
};

template <class T>
class Reflector;

// Lists the fields of T, once. Specialise it next to the type (or before its first use):
//   template <> void Reflect<Mover>(Reflector<Mover>& r) {
//     r.Field("speed", &Mover::speed).Range(0, 20);
//     r.Method("Stop", &Mover::Stop);
//   }
template <class T>
void Reflect(Reflector<T>& r);

// Enumerations are written by value name. Specialise with the names of every value:
//   template <> struct EnumNames<LoadingStyle> {
//     static constexpr std::pair<const char*, LoadingStyle> values[] = {{"black", ...}, ...};
//   };
template <class E>
struct EnumNames;

template <class T>
const RecordType& RecordOf();

template <class T>
const ValueType& ValueTypeOf();

// --- value kinds -------------------------------------------------------------------------------
// ContentValue<T> tells how a T is read and written. Anything without a specialisation of its own
// is a nested record described by Reflect<T>.

namespace content {
// The shared readers of the simple kinds; each reports through the reader and leaves the value
// unchanged when the JSON has the wrong kind.
// A number a float holds (1e39 is a JSON number but no float), an integer an int holds.
bool IsFloat(const Json& json);
bool IsInt(const Json& json);
void ReadBool(const Json& json, bool& value, ContentReader& reader);
void ReadInt(const Json& json, int& value, ContentReader& reader);
void ReadFloat(const Json& json, float& value, ContentReader& reader);
void ReadText(const Json& json, std::string& value, ContentReader& reader);
void ReadFloats(const Json& json, float* values, int count, ContentReader& reader);
void ReadColor(const Json& json, glm::vec4& value, ContentReader& reader);
void ReadRotation(const Json& json, glm::quat& value, ContentReader& reader);
void ReadLayerMask(const Json& json, uint32_t& value, ContentReader& reader);
// An integer, or a name of the type scale (ColorNames.h).
void ReadTextSize(const Json& json, int& value, ContentReader& reader);
Json WriteColor(const glm::vec4& value);
Json WriteLayerMask(uint32_t value);
int ReadEnum(const Json& json, const std::vector<std::string>& names, ContentReader& reader);
SceneObject* ReadObjectPath(const Json& json, ContentReader& reader, bool& isNull);
Json WriteObjectPath(const SceneObject* object, ContentWriter& writer);
bool CheckList(const Json& json, ContentReader& reader, const std::string& expected);
// Reads one field's value (at `value`, of the field's type), keeping it inside the field's Range.
void ReadField(const FieldInfo& field, const Json& json, void* value, ContentReader& reader);
void* LoadAsset(const Json& json, ContentReader& reader, const std::type_info& type,
                bool& isNull);
Json WriteAssetPath(const void* asset);
// Binds one event list entry; `bind` adds the handler for (target, method, argument).
using EventBinder = std::function<void(Object& target, const MethodInfo& method,
                                       const BoundArgument& argument)>;
void ReadEvent(const Json& json, ContentReader& reader, const EventBinder& bind);
void ReadCurveKeys(const Json& json, std::vector<std::array<float, 4>>& keys,
                   ContentReader& reader);
Json WriteCurveKeys(const std::vector<std::array<float, 4>>& keys);
}  // namespace content

template <class T, class = void>
struct ContentValue {
  static constexpr FieldKind kind = FieldKind::Record;
  static std::string Expected() { return "an object of " + RecordOf<T>().name + " values"; }
  static void Read(const Json& json, T& value, ContentReader& reader) {
    RecordOf<T>().Read(json, &value, reader);
  }
  static Json Write(const T& value, ContentWriter& writer) {
    return RecordOf<T>().Write(&value, writer);
  }
  static void VisitRefs(T& value, RefVisitor& visitor) { RecordOf<T>().VisitRefs(&value, visitor); }
  static const RecordType* Record() { return &RecordOf<T>(); }
};

template <>
struct ContentValue<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static std::string Expected() { return "true or false"; }
  static void Read(const Json& json, bool& value, ContentReader& r) { content::ReadBool(json, value, r); }
  static Json Write(bool value, ContentWriter&) { return value; }
};

template <>
struct ContentValue<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static std::string Expected() { return "an integer"; }
  static void Read(const Json& json, int& value, ContentReader& r) { content::ReadInt(json, value, r); }
  static Json Write(int value, ContentWriter&) { return value; }
};

template <>
struct ContentValue<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static std::string Expected() { return "a number"; }
  static void Read(const Json& json, float& value, ContentReader& r) { content::ReadFloat(json, value, r); }
  static Json Write(float value, ContentWriter&) { return value; }
};

template <>
struct ContentValue<std::string> {
  static constexpr FieldKind kind = FieldKind::Text;
  static std::string Expected() { return "a text"; }
  static void Read(const Json& json, std::string& value, ContentReader& r) {
    content::ReadText(json, value, r);
  }
  static Json Write(const std::string& value, ContentWriter&) { return value; }
};

template <int N>
struct ContentValue<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static constexpr FieldKind kind = FieldKind::Vector;
  static std::string Expected() { return "a list of " + std::to_string(N) + " numbers"; }
  static void Read(const Json& json, V& value, ContentReader& r) {
    content::ReadFloats(json, &value[0], N, r);
  }
  static size_t Count(const V&) { return N; }
  static void* ElementAt(V& value, size_t index) { return &value[static_cast<int>(index)]; }
  static Json Write(const V& value, ContentWriter&) {
    Json out = Json::array();
    for (int i = 0; i < N; ++i) out.push_back(value[i]);
    return out;
  }
};

// Rotations: three numbers are Euler degrees (z, then x, then y), four are a quaternion x y z w.
template <>
struct ContentValue<glm::quat> {
  static constexpr FieldKind kind = FieldKind::Rotation;
  static std::string Expected() {
    return "a rotation: 3 Euler angles in degrees or a quaternion [x, y, z, w]";
  }
  static void Read(const Json& json, glm::quat& value, ContentReader& r) {
    content::ReadRotation(json, value, r);
  }
  static Json Write(const glm::quat& value, ContentWriter&) {
    return Json::array({value.x, value.y, value.z, value.w});
  }
};

template <class E>
struct ContentValue<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& [name, value] : EnumNames<E>::values) names.emplace_back(name);
    return names;
  }
  static std::string Expected() {
    std::string text = "one of";
    for (const auto& [name, value] : EnumNames<E>::values) text += std::string(" \"") + name + "\"";
    return text;
  }
  static void Read(const Json& json, E& value, ContentReader& r) {
    const int index = content::ReadEnum(json, Names(), r);
    if (index >= 0) value = std::begin(EnumNames<E>::values)[index].second;
  }
  static Json Write(E value, ContentWriter&) {
    for (const auto& [name, entry] : EnumNames<E>::values) {
      if (entry == value) return name;
    }
    return static_cast<int>(value);  // a value with no name: keep the number, the checker reports it
  }
};

// Colour records shaped like the render module's (float r, g, b, a and a vec4() view) are
// colours in content, read and written like colour fields.
template <class C>
concept ColorLike = requires(C color) {
  { color.r } -> std::same_as<float&>;
  { color.a } -> std::same_as<float&>;
  { color.vec4() } -> std::same_as<glm::vec4>;
};

template <ColorLike C>
struct ContentValue<C> {
  static constexpr FieldKind kind = FieldKind::Color;
  static std::string Expected() { return "a colour"; }
  static void Read(const Json& json, C& color, ContentReader& r) {
    glm::vec4 value = color.vec4();
    content::ReadColor(json, value, r);
    color = C(value);
  }
  static Json Write(const C& color, ContentWriter&) { return content::WriteColor(color.vec4()); }
};

// A mask of physics layers, written as the list of layer names. Any type shaped like the physics
// module's mask (the layer bits in a uint32_t `value`) reads this way, so this module does not
// depend on physics.
template <class M>
concept LayerMaskLike = requires(M mask) {
  { mask.value } -> std::same_as<uint32_t&>;
  { M::Everything() } -> std::same_as<M>;
};

template <LayerMaskLike M>
struct ContentValue<M> {
  static constexpr FieldKind kind = FieldKind::LayerMask;
  static std::string Expected() { return "a list of layer names"; }
  static void Read(const Json& json, M& mask, ContentReader& r) {
    content::ReadLayerMask(json, mask.value, r);
  }
  static Json Write(const M& mask, ContentWriter&) { return content::WriteLayerMask(mask.value); }
};

// Curves: any type whose keys carry time, value, inTangent and outTangent and that takes them
// back with SetKeys (the animation module's curve).
template <class C>
concept CurveLike = requires(C curve) {
  curve.keys()[0].time;
  curve.keys()[0].value;
  curve.keys()[0].inTangent;
  curve.keys()[0].outTangent;
  curve.SetKeys(curve.keys());
};

template <CurveLike C>
struct ContentValue<C> {
  static constexpr FieldKind kind = FieldKind::Curve;
  static std::string Expected() { return "a curve: {\"keys\": [{\"time\", \"value\", ...}]}"; }
  static void Read(const Json& json, C& curve, ContentReader& r) {
    std::vector<std::array<float, 4>> raw;
    content::ReadCurveKeys(json, raw, r);
    auto keys = curve.keys();
    keys.clear();
    for (const auto& k : raw) {
      typename std::decay_t<decltype(keys)>::value_type key{};
      key.time = k[0];
      key.value = k[1];
      key.inTangent = k[2];
      key.outTangent = k[3];
      keys.push_back(key);
    }
    curve.SetKeys(std::move(keys));
  }
  static Json Write(const C& curve, ContentWriter&) {
    std::vector<std::array<float, 4>> raw;
    for (const auto& key : curve.keys()) {
      raw.push_back({key.time, key.value, key.inTangent, key.outTangent});
    }
    return content::WriteCurveKeys(raw);
  }
};

template <class E>
struct ContentValue<std::vector<E>> {
  static constexpr FieldKind kind = FieldKind::List;
  static std::string Expected() { return "a list of " + ContentValue<E>::Expected(); }
  static void Read(const Json& json, std::vector<E>& list, ContentReader& r);
  static Json Write(const std::vector<E>& list, ContentWriter& w) {
    Json out = Json::array();
    for (const E& element : list) out.push_back(ContentValue<E>::Write(element, w));
    return out;
  }
  static void VisitRefs(std::vector<E>& list, RefVisitor& visitor) {
    if (ValueTypeOf<E>().visitRefs == nullptr) return;
    for (E& element : list) ValueTypeOf<E>().visitRefs(&element, visitor);
  }
  static const ValueType* Element() { return &ValueTypeOf<E>(); }
  static size_t Count(const std::vector<E>& list) { return list.size(); }
  static void* ElementAt(std::vector<E>& list, size_t index) { return &list[index]; }
};

template <class E, size_t N>
struct ContentValue<std::array<E, N>> {
  static constexpr FieldKind kind = FieldKind::List;
  static std::string Expected() {
    return "a list of " + std::to_string(N) + " times " + ContentValue<E>::Expected();
  }
  static void Read(const Json& json, std::array<E, N>& list, ContentReader& r);
  static Json Write(const std::array<E, N>& list, ContentWriter& w) {
    Json out = Json::array();
    for (const E& element : list) out.push_back(ContentValue<E>::Write(element, w));
    return out;
  }
  static void VisitRefs(std::array<E, N>& list, RefVisitor& visitor) {
    if (ValueTypeOf<E>().visitRefs == nullptr) return;
    for (E& element : list) ValueTypeOf<E>().visitRefs(&element, visitor);
  }
  static const ValueType* Element() { return &ValueTypeOf<E>(); }
  static size_t Count(const std::array<E, N>&) { return N; }
  static void* ElementAt(std::array<E, N>& list, size_t index) { return &list[index]; }
};

// References inside the same template (or scene) by path: "." is the template's root,
// "Muzzle/Tip" a descendant. A component reference names the object that carries it.
template <class T>
struct ContentValue<Ref<T>> {
  static constexpr bool isObject = std::is_same_v<T, SceneObject>;
  static constexpr FieldKind kind = isObject ? FieldKind::ObjectRef : FieldKind::ComponentRef;
  static std::string Expected() {
    return isObject ? "the path of an object" : "the path of an object with a component";
  }
  static void Read(const Json& json, Ref<T>& ref, ContentReader& r);
  static Json Write(const Ref<T>& ref, ContentWriter& w) {
    if constexpr (isObject) {
      return content::WriteObjectPath(ref.Get(), w);
    } else {
      return content::WriteObjectPath(ref ? &ref->gameObject() : nullptr, w);
    }
  }
  static void VisitRefs(Ref<T>& ref, RefVisitor& visitor) { visitor.Visit(ref); }
};

// References to other assets by resource path ("SettingsData", "Templates/Gun"). The asset stays
// shared: copies of a template point at the same one.
template <class T>
struct ContentValue<T*> {
  static constexpr FieldKind kind = FieldKind::AssetRef;
  static std::string Expected() { return "a resource path"; }
  static void Read(const Json& json, T*& asset, ContentReader& r) {
    bool isNull = false;
    void* loaded = content::LoadAsset(json, r, typeid(std::remove_const_t<T>), isNull);
    if (isNull) {
      asset = nullptr;
    } else if (loaded != nullptr) {
      asset = static_cast<T*>(loaded);
    }
  }
  static Json Write(T* asset, ContentWriter&) { return content::WriteAssetPath(asset); }
};

// Editor-bound event lists: [{"target": "Panels", "method": "PanelManager.StartGame",
// "argument": 2}]. The bound method receives the constant argument, not the event's own. Bindings
// are not written back: a written event list is empty.
template <class... Args>
struct ContentValue<Event<Args...>> {
  static constexpr FieldKind kind = FieldKind::Event;
  static std::string Expected() { return "a list of {\"target\", \"method\"} bindings"; }
  static void Read(const Json& json, Event<Args...>& event, ContentReader& r) {
    // A live list also holds handlers the code added, which a reload must not drop; its content
    // bindings change on the next start.
    if (r.reloading) return;
    content::ReadEvent(json, r, [&event](Object& target, const MethodInfo& method,
                                         const BoundArgument& argument) {
      event.Bind(&target, [invoke = method.invoke, argument](Object& bound, Args...) {
        invoke(bound, argument);
      });
    });
  }
  static Json Write(const Event<Args...>&, ContentWriter&) { return Json::array(); }
  static void VisitRefs(Event<Args...>& event, RefVisitor& visitor) { event.VisitRefs(visitor); }
};

// --- the type tables ---------------------------------------------------------------------------

template <class T>
const ValueType& ValueTypeOf() {
  using CV = ContentValue<T>;
  static const ValueType type = [] {
    ValueType made;
    made.kind = CV::kind;
    made.expected = CV::Expected();
    made.read = [](const Json& json, void* value, ContentReader& reader) {
      CV::Read(json, *static_cast<T*>(value), reader);
    };
    made.write = [](const void* value, ContentWriter& writer) -> Json {
      return CV::Write(*static_cast<const T*>(value), writer);
    };
    if constexpr (requires(T& value, RefVisitor& visitor) { CV::VisitRefs(value, visitor); }) {
      made.visitRefs = [](void* value, RefVisitor& visitor) {
        CV::VisitRefs(*static_cast<T*>(value), visitor);
      };
    }
    if constexpr (requires { CV::Element(); }) made.element = CV::Element();
    if constexpr (requires(T& value) { CV::ElementAt(value, 0); }) {
      made.count = [](const void* list) { return CV::Count(*static_cast<const T*>(list)); };
      made.elementAt = [](void* list, size_t index) {
        return CV::ElementAt(*static_cast<T*>(list), index);
      };
    }
    if constexpr (requires { CV::Record(); }) made.record = &CV::Record;
    if constexpr (requires { CV::Names(); }) made.enumNames = CV::Names();
    return made;
  }();
  return type;
}

// The colour kind: the same glm::vec4 as a vector, written as {"r", "g", "b", "a"}.
const ValueType& ColorValueType();
// The layer-mask kind for a plain uint32_t of layer bits.
const ValueType& LayerMaskValueType();
// A text's size in pixels: an integer, or a size's name from the type scale.
const ValueType& TextSizeValueType();

template <class T>
class Reflector {
 public:
  explicit Reflector(RecordType& record) : _record(record) {}

  // Members of T or of one of its bases (a collider's `center` for each collider type).
  template <class M, class B>
    requires std::is_base_of_v<B, T>
  FieldInfo& Field(std::string name, M B::*member) {
    return Add(std::move(name), &ValueTypeOf<M>(), member);
  }
  template <class B>
    requires std::is_base_of_v<B, T>
  FieldInfo& Color(std::string name, glm::vec4 B::*member) {
    return Add(std::move(name), &ColorValueType(), member);
  }
  template <class B>
    requires std::is_base_of_v<B, T>
  FieldInfo& TextSize(std::string name, int B::*member) {
    return Add(std::move(name), &TextSizeValueType(), member);
  }
  template <class B>
    requires std::is_base_of_v<B, T>
  FieldInfo& LayerMask(std::string name, uint32_t B::*member) {
    return Add(std::move(name), &LayerMaskValueType(), member);
  }
  // A value reached through a getter and a setter, for state the class keeps private (a
  // renderer's shared material). It may not hold references by path.
  template <class V, class B>
    requires std::is_base_of_v<B, T>
  FieldInfo& Property(std::string name, V (B::*get)() const, void (B::*set)(V)) {
    using Value = std::remove_cvref_t<V>;
    SF_ASSERT(_record.Field(name) == nullptr, "a record lists a field twice");
    FieldInfo field;
    field.name = std::move(name);
    field.type = &ValueTypeOf<Value>();
    field.readVia = [get, set](const FieldInfo& info, const Json& json, void* record,
                               ContentReader& reader) {
      T& self = *static_cast<T*>(record);
      Value value = (self.*get)();
      content::ReadField(info, json, &value, reader);
      (self.*set)(value);
    };
    field.writeVia = [get](const void* record, ContentWriter& writer) -> Json {
      return ContentValue<Value>::Write((static_cast<const T*>(record)->*get)(), writer);
    };
    _record.fields.push_back(std::move(field));
    return _record.fields.back();
  }

  // A method that content may bind to event lists: no argument, or one truth, integer, float or
  // text.
  void Method(std::string name, void (T::*method)()) {
    AddMethod<std::monostate>(std::move(name), ArgumentKind::None, method);
  }
  void Method(std::string name, void (T::*method)(bool)) {
    AddMethod<bool>(std::move(name), ArgumentKind::Bool, method);
  }
  void Method(std::string name, void (T::*method)(int)) {
    AddMethod<int>(std::move(name), ArgumentKind::Int, method);
  }
  void Method(std::string name, void (T::*method)(float)) {
    AddMethod<float>(std::move(name), ArgumentKind::Float, method);
  }
  void Method(std::string name, void (T::*method)(const std::string&)) {
    AddMethod<std::string>(std::move(name), ArgumentKind::Text, method);
  }
  // An enumeration with EnumNames: content names the value, and a name the enumeration lacks is
  // refused where the binding is read, not when it fires.
  template <class E>
    requires std::is_enum_v<E>
  void Method(std::string name, void (T::*method)(E)) {
    MethodInfo info;
    info.name = std::move(name);
    info.argument = ArgumentKind::Enum;
    info.argumentNames = ContentValue<E>::Names();
    info.invoke = [method](Object& target, const BoundArgument& argument) {
      (static_cast<T&>(target).*method)(std::begin(EnumNames<E>::values)[std::get<int>(argument)].second);
    };
    _record.methods.push_back(std::move(info));
  }

 private:
  template <class M, class B>
  FieldInfo& Add(std::string name, const ValueType* type, M B::*member) {
    SF_ASSERT(_record.Field(name) == nullptr, "a record lists a field twice");
    FieldInfo field;
    field.name = std::move(name);
    field.type = type;
    field.access = [member](void* record) -> void* { return &(static_cast<T*>(record)->*member); };
    _record.fields.push_back(std::move(field));
    return _record.fields.back();
  }

  template <class A, class P>
  void AddMethod(std::string name, ArgumentKind kind, P method) {
    MethodInfo info;
    info.name = std::move(name);
    info.argument = kind;
    info.invoke = [method](Object& target, const BoundArgument& argument) {
      T& self = static_cast<T&>(target);
      if constexpr (std::is_same_v<A, std::monostate>) {
        (self.*method)();
      } else {
        (self.*method)(std::get<A>(argument));
      }
    };
    _record.methods.push_back(std::move(info));
  }

  RecordType& _record;
};

std::string RecordNameOf(const std::type_info& type);

template <class T>
const RecordType& RecordOf() {
  static const RecordType record = [] {
    RecordType made;
    made.name = RecordNameOf(typeid(T));
    Reflector<T> reflector(made);
    Reflect<T>(reflector);
    return made;
  }();
  return record;
}

// --- members defined out of line, once every kind is declared --------------------------------

template <class E>
void ContentValue<std::vector<E>>::Read(const Json& json, std::vector<E>& list, ContentReader& r) {
  if (!content::CheckList(json, r, Expected())) return;
  list.clear();
  list.resize(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    auto at = r.At(i);
    ContentValue<E>::Read(json[i], list[i], r);
  }
}

template <class E, size_t N>
void ContentValue<std::array<E, N>>::Read(const Json& json, std::array<E, N>& list,
                                          ContentReader& r) {
  if (!content::CheckList(json, r, Expected())) return;
  if (json.size() != N) {
    r.Expected(Expected(), json);
    return;
  }
  for (size_t i = 0; i < N; ++i) {
    auto at = r.At(i);
    ContentValue<E>::Read(json[i], list[i], r);
  }
}

template <class T>
void ContentValue<Ref<T>>::Read(const Json& json, Ref<T>& ref, ContentReader& r) {
  bool isNull = false;
  SceneObject* object = content::ReadObjectPath(json, r, isNull);
  if (isNull) {
    ref = nullptr;
    return;
  }
  if (object == nullptr) return;
  if constexpr (isObject) {
    ref = object;
  } else {
    T* found = object->template GetComponent<T>();
    if (found == nullptr) {
      r.Fail("the object \"" + json.get<std::string>() + "\" has no " + RecordNameOf(typeid(T)));
      return;
    }
    ref = found;
  }
}

}  // namespace sf
