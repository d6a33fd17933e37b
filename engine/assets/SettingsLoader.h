#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/ContentReader.h"

namespace sf {

class SettingsAsset;
struct AssetKind;

// Loads settings assets: {"kind": "settings", "type": "<registered name>", "fields": {...}}.
class SettingsLoader {
 public:
  // The asset at a resource path, if its file names the asked type; nullptr (and a log line for
  // bad content) otherwise. Watched for edits when an AssetWatcher runs.
  static std::unique_ptr<SettingsAsset> Load(const std::type_info& type, const std::string& path);
  // Reads a parsed settings file into a new asset of the kind the file names (told through
  // kindOut); nullptr and messages when the kind is missing or unknown.
  static std::unique_ptr<SettingsAsset> Read(const Json& json, ContentReader& reader,
                                             const AssetKind** kindOut = nullptr);
};

}  // namespace sf
