#include "engine/assets/SettingsAsset.h"

#include "engine/assets/AssetWatcher.h"
#include "engine/assets/ContentTypes.h"

namespace sf {

// A freed asset must not be reloaded into, nor written back under its old path.
SettingsAsset::~SettingsAsset() {
  ContentTypes::ForgetPath(this);
  AssetWatcher::UnwatchEverywhere(this);
}

}  // namespace sf
