#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/assets/SettingsAsset.h"

namespace stickfall {

class TextSettingsData;

enum class BuildType { release = 0, development = 1 };
enum class LoadingType { directly = 0, async = 1 };
enum class LoadingStyle { black = 0, loadingScreen = 1 };

// The framework's settings asset, at the resource path "SettingsData". Every group exists with
// the asset, so no reader has to check for a missing one.
class SettingsData : public sf::SettingsAsset {
 public:
  struct ReleaseSettings {
    BuildType buildType = BuildType::development;
    std::string privacyPolicyTitle;
    std::string privacyPolicyURL;
    std::string privacyPolicyDescription;
    // The social network's 15-digit application identifier. It is a setting so that no build
    // carries it in code.
    std::string applicationId;
  };
  struct LoadSettings {
    bool loadSaveData = true;
    LoadingType loadingType = LoadingType::directly;
    LoadingStyle loadingStyle = LoadingStyle::black;
    glm::vec4 loadingColor{0, 0, 0, 1};
  };
  struct OtherSettings {
    bool haptics = true;
    float fadeTime = 0.375f;
    float timeDistance = 0.5f;
    float imageFadeInTime = 0.25f;
  };
  struct UISettings {
    TextSettingsData* textStyles = nullptr;
    std::string levelText = "LEVEL";
    bool includeCurrentLevel = false;
    std::string levelCompletedText = "COMPLETED!";
    std::string levelFailedText = "FAILED!";
  };

  ReleaseSettings releaseSettings;
  LoadSettings loadSettings;
  OtherSettings otherSettings;
  UISettings uiSettings;

  // Edits show at once: the framework loads its settings again.
  void OnEdited() override;
};

}  // namespace stickfall
