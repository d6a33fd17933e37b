#pragma once

namespace sf {

// The base of the game's settings assets: typed records that designers edit as content files
// ("kind": "settings"). A settings asset reloaded while the game runs gets OnEdited afterwards.
class SettingsAsset {
 public:
  SettingsAsset() = default;
  SettingsAsset(const SettingsAsset&) = default;
  SettingsAsset& operator=(const SettingsAsset&) = default;
  virtual ~SettingsAsset();

  // Its values changed in the content files while the game runs.
  virtual void OnEdited() {}
};

}  // namespace sf
