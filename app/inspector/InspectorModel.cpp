#include "app/inspector/InspectorModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/inspector/ContentOrigin.h"
#include "engine/assets/AssetWatcher.h"
#include "engine/assets/ColorNames.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/ContentLayout.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"

namespace stickfall {
namespace {

// The keys of an object node in the order the content files give them, so a value the file did
// not name yet goes where a designer would have written it.
constexpr const char* kNodeKeys[] = {"instance", "name",     "active",     "layer",   "tag",
                                     "position", "rotation", "scale", "components", "children"};

int NodeKeyOrder(const std::string& key) {
  for (int i = 0; i < static_cast<int>(std::size(kNodeKeys)); ++i) {
    if (key == kNodeKeys[i]) return i;
  }
  return static_cast<int>(std::size(kNodeKeys));
}

void SetNodeKey(sf::Json& node, const std::string& key, const sf::Json& value) {
  if (node.contains(key)) {
    node[key] = value;
    return;
  }
  sf::Json ordered = sf::Json::object();
  bool placed = false;
  for (auto& [name, member] : node.items()) {
    if (!placed && NodeKeyOrder(name) > NodeKeyOrder(key)) {
      ordered[key] = value;
      placed = true;
    }
    ordered[name] = member;
  }
  if (!placed) ordered[key] = value;
  node = std::move(ordered);
}

float Rounded(float degrees) {
  float value = std::round(degrees * 1000.0f) / 1000.0f;
  if (value >= 360.0f || value == 0.0f) value = std::fmod(value, 360.0f) + 0.0f;
  return value;
}

sf::Json EulerJson(const glm::vec3& degrees) {
  return sf::Json::array({Rounded(degrees.x), Rounded(degrees.y), Rounded(degrees.z)});
}

// Whole numbers as a designer writes them ("7", not "7.0"), unless the file already wrote that
// number with a fraction: the layout keeps a written fraction, so the line would change for
// nothing.
sf::Json Tidy(const sf::Json* existing, const sf::Json& value) {
  if (value.is_number_float()) {
    const double number = value.get<double>();
    const bool whole = std::isfinite(number) && number == std::trunc(number) &&
                       std::fabs(number) < 1e15;
    if (whole && (existing == nullptr || !existing->is_number_float())) {
      return sf::Json(static_cast<int64_t>(number));
    }
    return value;
  }
  if (value.is_array()) {
    sf::Json out = sf::Json::array();
    for (size_t i = 0; i < value.size(); ++i) {
      const bool has = existing != nullptr && existing->is_array() && i < existing->size();
      out.push_back(Tidy(has ? &(*existing)[i] : nullptr, value[i]));
    }
    return out;
  }
  if (value.is_object()) {
    sf::Json out = sf::Json::object();
    for (const auto& [key, member] : value.items()) {
      const bool has = existing != nullptr && existing->is_object() && existing->contains(key);
      out[key] = Tidy(has ? &(*existing)[key] : nullptr, member);
    }
    return out;
  }
  return value;
}

// True when the file names a palette colour or a size of the type scale where `value` (as the
// live object writes it: a colour's four channels, a size's integer) is still that entry's.
bool StillNamed(const sf::Json& existing, const sf::Json& value) {
  if (!existing.is_string()) return false;
  const std::string& name = existing.get_ref<const std::string&>();
  if (value.is_number_integer()) {
    int size = 0;
    return sf::content::FindTextSizeName(name, size) && value.get<int64_t>() == size;
  }
  if (!value.is_object() || value.size() != 4) return false;
  glm::vec4 color;
  if (!sf::content::FindColorName(name, color)) return false;
  const char* channels[] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i) {
    if (!value.contains(channels[i]) || !value[channels[i]].is_number() ||
        value[channels[i]].get<float>() != color[i]) {
      return false;
    }
  }
  return true;
}

// `value` written over what the file has there, member by member and element by element: a
// palette name stays while its value is unchanged (numbers in its place would cut the file off
// from the palette, so an edited palette would no longer reach it), and a colour stays a list
// where the file lists it. Elements are matched by index, which is sound even when the edit
// moved them: a name is kept only where it reads back as exactly the value.
sf::Json Kept(const sf::Json* existing, const sf::Json& value) {
  if (existing == nullptr) return value;
  if (StillNamed(*existing, value)) return *existing;
  if (value.is_object() && value.contains("r") && value.contains("a") && existing->is_array()) {
    sf::Json list = sf::Json::array({value["r"], value["g"], value["b"]});
    if (existing->size() == 4 || value["a"].get<float>() != 1.0f) list.push_back(value["a"]);
    return list;
  }
  if (value.is_array() && existing->is_array()) {
    sf::Json out = sf::Json::array();
    for (size_t i = 0; i < value.size(); ++i) {
      out.push_back(Kept(i < existing->size() ? &(*existing)[i] : nullptr, value[i]));
    }
    return out;
  }
  if (value.is_object() && existing->is_object()) {
    sf::Json out = sf::Json::object();
    for (const auto& [key, member] : value.items()) {
      out[key] = Kept(existing->contains(key) ? &(*existing)[key] : nullptr, member);
    }
    return out;
  }
  return value;
}

// `value` in the shape the file already uses for it (see Kept); a rotation is a quaternion only
// when the file holds one. A record changed in one place writes only the members whose value the
// edit changed, so the rest of the file's group stays as it is.
sf::Json Shaped(const sf::Json* existing, const sf::Json& before, const sf::Json& value) {
  if (value.is_object() && before.is_object() && existing != nullptr && existing->is_object() &&
      !value.contains("r")) {
    sf::Json merged = *existing;
    for (const auto& [key, member] : value.items()) {
      const sf::Json old = before.contains(key) ? before[key] : sf::Json();
      if (old == member) continue;
      merged[key] = Shaped(merged.contains(key) ? &merged[key] : nullptr, old, member);
    }
    return merged;
  }
  return Kept(existing, value);
}

// A rotation edit: Euler degrees, or the quaternion [x, y, z, w] when the file writes one.
sf::Json ShapedRotation(const sf::Json* existing, const sf::Json& euler) {
  if (existing != nullptr && existing->is_array() && existing->size() == 4) {
    const glm::quat q = sf::Math::Euler({euler[0].get<float>(), euler[1].get<float>(),
                                   euler[2].get<float>()});
    return sf::Json::array({q.x, q.y, q.z, q.w});
  }
  return euler;
}

bool EditableType(const sf::ValueType& type) {
  using sf::FieldKind;
  switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::AssetRef:
    case FieldKind::Event:
      return false;
    case FieldKind::List:
      return type.element != nullptr && EditableType(*type.element);
    case FieldKind::Record: {
      if (type.record == nullptr) return false;
      for (const sf::FieldInfo& field : type.record()->fields) {
        if (!EditableType(*field.type)) return false;
      }
      return true;
    }
    default:
      return true;
  }
}

// Writes a content file's new text in one rename, so a crash leaves the old or the new file.
// The watcher sees a file change by its modification time, which the file system keeps in
// coarse ticks: a save within the tick of the last write would look like no change at all, so the
// new file is always dated after the old one.
bool WriteText(const std::filesystem::path& file, const std::string& text, std::string& error) {
  std::error_code unknown;
  const auto before = std::filesystem::last_write_time(file, unknown);
  std::filesystem::path temporary = file;
  temporary += ".inspector-tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code failed;
  std::filesystem::rename(temporary, file, failed);
  if (failed) {
    std::filesystem::remove(temporary, failed);
    error = "cannot replace " + file.string();
    return false;
  }
  if (!unknown && std::filesystem::last_write_time(file, failed) <= before) {
    std::filesystem::last_write_time(file, before + std::chrono::milliseconds(1), failed);
  }
  return true;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::vector<sf::SceneObject*> InspectorModel::Roots() const {
  std::vector<sf::SceneObject*> roots = _engine.scenes.activeScene().GetRootObjects();
  for (sf::SceneObject* root : _engine.scenes.persistentScene().GetRootObjects()) {
    roots.push_back(root);
  }
  return roots;
}

std::vector<InspectorModel::ComponentEntry> InspectorModel::Components() const {
  std::vector<ComponentEntry> entries;
  sf::SceneObject* object = selected();
  if (object == nullptr) return entries;
  for (const auto& component : object->components()) {
    if (!component->IsAlive()) continue;
    ComponentEntry entry;
    entry.component = component.get();
    entry.content = sf::ContentTypes::FindComponent(component->type());
    entry.typeName = component->type().name.empty() ? std::string("(made by code)")
                                                    : component->type().name;
    if (entry.content != nullptr) entry.record = entry.content->cast(*component);
    entries.push_back(entry);
  }
  return entries;
}

sf::Json InspectorModel::ValueOf(const sf::FieldInfo& field, const void* record) {
  sf::ContentWriter writer;  // no scope: references read as paths from their scene root
  if (field.access) return field.type->write(field.access(const_cast<void*>(record)), writer);
  if (field.writeVia) return field.writeVia(record, writer);
  return nullptr;
}

bool InspectorModel::Shown(const sf::RecordType& type, const sf::FieldInfo& field,
                           const void* record) {
  if (field.hideUnless.empty()) return true;
  const sf::FieldInfo* flag = type.Field(field.hideUnless);
  if (flag == nullptr) return true;
  const sf::Json value = ValueOf(*flag, record);
  return !value.is_boolean() || value.get<bool>() == field.hideUnlessValue;
}

bool InspectorModel::Editable(const sf::FieldInfo& field) { return EditableType(*field.type); }

bool InspectorModel::SetField(const ComponentEntry& entry, const sf::FieldInfo& field,
                              const sf::Json& value, std::string& problem) {
  problem.clear();
  if (entry.content == nullptr || entry.record == nullptr || !Editable(field)) {
    problem = field.name + " is not edited here";
    return false;
  }
  const sf::Json before = ValueOf(field, entry.record);
  std::vector<std::string> errors;
  sf::ContentReader reader("inspector", errors);
  reader.reloading = true;
  sf::Json one = sf::Json::object();
  one[field.name] = value;
  entry.content->record->Read(one, entry.record, reader);
  const sf::Json after = ValueOf(field, entry.record);
  if (!errors.empty()) problem = errors.front();
  if (after == before) return errors.empty();
  entry.component->OnEdited();

  Edit edit;
  edit.object = &entry.component->gameObject();
  int index = 0;
  for (const auto& component : entry.component->gameObject().components()) {
    if (component.get() == entry.component) break;
    if (&component->type() == &entry.component->type()) ++edit.rank;
    ++index;
  }
  edit.component = index;
  edit.componentType = entry.typeName;
  edit.key = field.name;
  edit.value = after;
  edit.rotation = field.type->kind == sf::FieldKind::Rotation;
  if (edit.rotation) {
    const glm::quat q(after[3].get<float>(), after[0].get<float>(), after[1].get<float>(),
                      after[2].get<float>());
    edit.value = EulerJson(sf::Math::EulerAngles(q));
  }
  // The value before the first edit, so a record group writes only what changed in it.
  for (const Edit& earlier : _edits) {
    if (earlier.object.Get() == edit.object.Get() && earlier.component == edit.component &&
        earlier.key == edit.key) {
      edit.before = earlier.before;
      Record(std::move(edit));
      return true;
    }
  }
  edit.before = before;
  Record(std::move(edit));
  return true;
}

void InspectorModel::Record(Edit edit) {
  for (Edit& earlier : _edits) {
    if (earlier.object.Get() == edit.object.Get() && earlier.component == edit.component &&
        earlier.key == edit.key) {
      earlier = std::move(edit);
      return;
    }
  }
  _edits.push_back(std::move(edit));
}

void InspectorModel::SetActive(sf::SceneObject& object, bool active) {
  object.SetActive(active);
  Record({&object, -1, 0, {}, "active", active, {}, false});
}

void InspectorModel::SetLocalPosition(sf::SceneObject& object, const glm::vec3& position) {
  object.transform().SetLocalPosition(position);
  Record({&object, -1, 0, {}, "position", sf::Json::array({position.x, position.y, position.z}),
          {}, false});
}

void InspectorModel::SetLocalEulerAngles(sf::SceneObject& object, const glm::vec3& degrees) {
  object.transform().SetLocalEulerAngles(degrees);
  Record({&object, -1, 0, {}, "rotation", EulerJson(degrees), {}, true});
}

void InspectorModel::SetLocalScale(sf::SceneObject& object, const glm::vec3& scale) {
  object.transform().SetLocalScale(scale);
  Record({&object, -1, 0, {}, "scale", sf::Json::array({scale.x, scale.y, scale.z}), {}, false});
}

InspectorModel::SaveReport InspectorModel::SaveToContent() {
  SaveReport report;
  ContentOrigin origin;
  std::vector<std::string> touched;  // resource paths, in the order first edited
  std::vector<Edit> kept;
  for (Edit& edit : _edits) {
    sf::SceneObject* object = edit.object.Get();
    if (object == nullptr) continue;  // destroyed since: nothing left to save
    const std::string shown = "\"" + object->HierarchyPath() + "\" " +
                              (edit.component >= 0 ? edit.componentType + "." : "") + edit.key;
    std::string why;
    const std::optional<ContentPlace> place = origin.Find(*object, why);
    const auto fail = [&](const std::string& reason) {
      report.problems.push_back(shown + ": " + reason);
      kept.push_back(edit);
    };
    if (!place) {
      fail(why);
      continue;
    }
    const bool own = edit.component < 0;
    const std::string resource = own ? place->placementResource : place->resource;
    const std::string pointer = own ? place->placementNode : place->node;
    if (resource.empty()) {
      fail("a copy the game placed at run time: no file places it");
      continue;
    }
    sf::Json* file = origin.File(resource);
    const sf::Json::json_pointer at(pointer);
    if (file == nullptr || !file->contains(at)) {
      fail("its node " + pointer + " is not in " + resource);
      continue;
    }
    sf::Json& node = (*file)[at];
    if (own) {
      const sf::Json* existing = node.contains(edit.key) ? &node[edit.key] : nullptr;
      SetNodeKey(node, edit.key,
                 Tidy(existing, edit.rotation ? ShapedRotation(existing, edit.value) : edit.value));
    } else {
      sf::Json* entry = nullptr;
      int rank = edit.rank;
      if (node.contains("components") && node["components"].is_array()) {
        for (sf::Json& each : node["components"]) {
          if (each.is_object() && each.value("type", "") == edit.componentType && rank-- == 0) {
            entry = &each;
            break;
          }
        }
      }
      if (entry == nullptr) {
        fail("the game added this " + edit.componentType + "; " + resource + " has none there");
        continue;
      }
      if (!entry->contains("fields") || !(*entry)["fields"].is_object()) {
        (*entry)["fields"] = sf::Json::object();
      }
      sf::Json& fields = (*entry)["fields"];
      const sf::Json* existing = fields.contains(edit.key) ? &fields[edit.key] : nullptr;
      fields[edit.key] = Tidy(existing, edit.rotation ? ShapedRotation(existing, edit.value)
                                                      : Shaped(existing, edit.before, edit.value));
    }
    ++report.values;
    if (std::find(touched.begin(), touched.end(), resource) == touched.end()) {
      touched.push_back(resource);
    }
  }
  for (const std::string& resource : touched) {
    const std::filesystem::path file = sf::ContentFiles::FileOf(resource);
    const std::string text = sf::ContentLayout::Write(*origin.File(resource));
    if (text == ReadText(file)) continue;  // the file already says so
    std::string error;
    if (!WriteText(file, text, error)) {
      report.problems.push_back(resource + ": " + error);
      continue;
    }
    report.files.push_back(resource);
    sf::Log::Info("Inspector saved " + sf::ContentFiles::Shown(file));
  }
  _edits = std::move(kept);
  // The game takes the saved files now, as after a designer's save.
  if (!report.files.empty()) {
    if (sf::AssetWatcher* watcher = sf::AssetWatcher::Current()) watcher->Poll();
  }
  return report;
}

}  // namespace stickfall
