/*
 * Turns a parsed settings file into a new asset in two steps: it finds the registered kind by the
 * file's type name, then lets that kind's record read the fields into the object its create
 * function made. Load adds the file access, the check against the asked C++ type and, when an
 * AssetWatcher is current, a callback that applies later edits to the same object. Faults gather
 * in a ContentReader on the way.
 */
#include "engine/assets/SettingsLoader.h"

#include "engine/assets/AssetWatcher.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/LiveEdits.h"
#include "engine/core/Log.h"

namespace sf {
namespace {

const AssetKind* SettingsKindOf(const Json& json, ContentReader& reader) {
  if (!ContentFiles::CheckKind(json, "settings", reader)) return nullptr;
  auto at = reader.At("type");
  const Json type = json.value("type", Json());
  const AssetKind* kind = type.is_string() ? ContentTypes::FindAssetKind(type.get<std::string>())
                                           : nullptr;
  // A kind without a create function is treated like an unknown one, and the message lists just
  // the names a file could use here.
  if (kind == nullptr || kind->create == nullptr) {
    std::string known;
    for (const AssetKind& each : ContentTypes::AssetKinds()) {
      if (each.create != nullptr) known += " \"" + each.name + "\"";
    }
    reader.Expected("a settings type:" + (known.empty() ? std::string(" none is registered") : known),
                    type);
    return nullptr;
  }
  return kind;
}

void CheckKeys(const Json& json, ContentReader& reader) {
  for (const auto& [key, value] : json.items()) {
    if (key == "kind" || key == "type" || key == "fields") continue;
    auto at = reader.At(key);
    reader.Fail("a settings file has only \"kind\", \"type\" and \"fields\"");
  }
}

void ReadFields(const Json& json, const AssetKind& kind, SettingsAsset& asset,
                ContentReader& reader) {
  CheckKeys(json, reader);
  if (!json.contains("fields")) return;
  auto at = reader.At("fields");
  kind.record->Read(json["fields"], kind.cast(asset), reader);
}

// An edit takes only the values it changed; true when it changed any.
bool ReadEditedFields(const Json& before, const Json& json, const AssetKind& kind,
                      SettingsAsset& asset, ContentReader& reader) {
  CheckKeys(json, reader);
  if (!json.contains("fields")) return false;
  auto at = reader.At("fields");
  const Json none = Json::object();
  // Indexing a const Json needs the key to exist, hence the contains test. Earlier content without
  // fields is compared as an empty object.
  const Json& old = before.is_object() && before.contains("fields") ? before["fields"] : none;
  return LiveEdits::ReadChanged(*kind.record, old, json["fields"], kind.cast(asset), reader);
}

}  // namespace

std::unique_ptr<SettingsAsset> SettingsLoader::Read(const Json& json, ContentReader& reader,
                                                    const AssetKind** kindOut) {
  const AssetKind* kind = SettingsKindOf(json, reader);
  // Set before the null test, so the caller's pointer is written on failure too.
  if (kindOut != nullptr) *kindOut = kind;
  if (kind == nullptr) return nullptr;
  std::unique_ptr<SettingsAsset> asset(kind->create());
  ReadFields(json, *kind, *asset, reader);
  return asset;
}

std::unique_ptr<SettingsAsset> SettingsLoader::Load(const std::type_info& type,
                                                    const std::string& path) {
  // A missing settings asset is normal (the game falls back to defaults), so only a debug line.
  const std::optional<Json> json = ContentFiles::Read(path, false);
  if (!json) return nullptr;
  const std::filesystem::path file = ContentFiles::FileOf(path);
  std::vector<std::string> errors;
  ContentReader reader(ContentFiles::Shown(file), errors);
  const AssetKind* kind = nullptr;
  std::unique_ptr<SettingsAsset> asset = Read(*json, reader, &kind);
  // Logged before the null test, so the reason for a failed read is shown too. Bad fields alone do
  // not stop the load: Read still returns the asset.
  ContentFiles::LogErrors(errors);
  if (asset == nullptr) return nullptr;
  // This compares exact classes, so a kind derived from the asked type is refused as well.
  if (*kind->cppType != type) {
    Log::Warning(reader.file() + " holds a " + kind->name + ", not the asked asset kind");
    return nullptr;
  }
  ContentTypes::RememberPath(asset.get(), path);
  if (AssetWatcher* watcher = AssetWatcher::Current()) {
    SettingsAsset* target = asset.get();
    // The callback holds a plain pointer and does not own the asset; the destructor of
    // SettingsAsset ends the watch.
    watcher->Watch(target, file, *json, [target, name = kind->name](const Json& before,
                                                                     const Json& edited,
                                                                     ContentReader& again) {
      // Looked up again because the edit may have changed the type. The object in memory cannot
      // change its class, so another name is refused before a field is read.
      const AssetKind* now = SettingsKindOf(edited, again);
      if (now == nullptr) return;
      if (now->name != name) {
        again.Fail("a loaded settings asset cannot change its type; restart to load a " + now->name);
        return;
      }
      // Fields the file no longer names keep their values: edits change, they do not reset.
      if (ReadEditedFields(before, edited, *now, *target, again)) target->OnEdited();
    });
  }
  return asset;
}

}  // namespace sf
