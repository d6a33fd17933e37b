#include "engine/assets/LiveEdits.h"

#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "engine/core/SceneObject.h"

namespace sf {
namespace {

const Json& Empty() {
  static const Json empty = Json::object();
  return empty;
}

// The n-th entry of `list` whose `key` equals `value`, or nullptr.
const Json* NthWith(const Json& list, const char* key, const Json& value, int n) {
  if (!list.is_array()) return nullptr;
  for (const Json& entry : list) {
    if (entry.is_object() && entry.value(key, Json()) == value && n-- == 0) return &entry;
  }
  return nullptr;
}

// How many entries before `index` share the entry's `key` value: siblings with the same name, or
// components of the same type, are told apart by their order.
int RankOf(const Json& list, size_t index, const char* key) {
  int n = 0;
  for (size_t j = 0; j < index; ++j) {
    if (list[j].is_object() && list[j].value(key, Json()) == list[index][key]) ++n;
  }
  return n;
}

const Json& Member(const Json* node, const char* key) {
  if (node == nullptr || !node->is_object() || !node->contains(key)) return Empty();
  return (*node)[key];
}

}  // namespace

bool LiveEdits::ReadChanged(const RecordType& type, const Json& before, const Json& after,
                            void* record, ContentReader& reader) {
  if (!after.is_object()) {
    type.Read(after, record, reader);  // reports what was expected
    return false;
  }
  bool changed = false;
  for (const auto& [key, value] : after.items()) {
    const bool known = before.is_object() && before.contains(key);
    if (known && before[key] == value) continue;
    const FieldInfo* field = type.Field(key);
    // A group of settings edited in one place keeps the rest of the group as play left it.
    if (known && field != nullptr && field->access && field->type->kind == FieldKind::Record &&
        field->type->record != nullptr && before[key].is_object() && value.is_object()) {
      auto at = reader.At(key);
      changed |= ReadChanged(*field->type->record(), before[key], value, field->access(record),
                             reader);
      continue;
    }
    // One field at a time, in file order, so the messages keep their paths.
    Json one = Json::object();
    one[key] = value;
    type.Read(one, record, reader);
    changed = true;
  }
  return changed;
}

void LiveEdits::Apply(const Json& before, const Json& node, SceneObject& live,
                      ContentReader& reader) {
  if (!node.is_object() || node.contains("instance")) return;
  if (node.contains("components") && node["components"].is_array()) {
    auto at = reader.At("components");
    const Json& list = node["components"];
    const Json& oldList = Member(&before, "components");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) continue;
      const ComponentContent* content = ContentTypes::FindComponent(entry["type"].get<std::string>());
      if (content == nullptr) continue;
      // The n-th component of this type in the file is the n-th of this type on the object.
      const int rank = RankOf(list, i, "type");
      Component* match = nullptr;
      int n = rank;
      for (const auto& component : live.components()) {
        if (&component->type() == content->type && n-- == 0) {
          match = component.get();
          break;
        }
      }
      if (match == nullptr || !match->IsAlive() || !entry.contains("fields")) continue;
      auto atEntry = reader.At(i);
      auto atFields = reader.At("fields");
      const Json& oldFields = Member(NthWith(oldList, "type", entry["type"], rank), "fields");
      if (ReadChanged(*content->record, oldFields, entry["fields"], content->cast(*match),
                      reader)) {
        match->OnEdited();
      }
    }
  }
  if (node.contains("children")) {
    auto at = reader.At("children");
    std::vector<SceneObject*> children;
    for (Transform* child : live.transform().children()) children.push_back(&child->gameObject());
    ApplyList(Member(&before, "children"), node["children"], children, reader);
  }
}

void LiveEdits::ApplyList(const Json& before, const Json& nodes,
                          const std::vector<SceneObject*>& live, ContentReader& reader) {
  if (!nodes.is_array()) return;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Json& node = nodes[i];
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) continue;
    // The n-th node of a name is the n-th live object of that name, so siblings sharing a name
    // still match.
    const int rank = RankOf(nodes, i, "name");
    const Json* old = NthWith(before, "name", node["name"], rank);
    int n = rank;
    for (SceneObject* object : live) {
      if (object->name != node["name"].get<std::string>() || n-- != 0) continue;
      auto at = reader.At(i);
      Apply(old != nullptr ? *old : Empty(), node, *object, reader);
      break;
    }
  }
}

}  // namespace sf
