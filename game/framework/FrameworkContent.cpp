// The framework's components and settings as content files name them.
#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "engine/ui/Image.h"
#include "game/framework/DisableOnRelease.h"
#include "game/framework/FadeScript.h"
#include "game/framework/FrameworkMarkers.h"
#include "game/framework/GameContent.h"
#include "game/framework/Initialize.h"
#include "game/framework/LoadBlackImage.h"
#include "game/framework/LoadFillBar.h"
#include "game/framework/SettingsData.h"
#include "game/ui/TextSettingsData.h"

namespace sf {

using stickfall::BuildType;
using stickfall::LoadingStyle;
using stickfall::LoadingType;
using stickfall::SettingsData;

// The specializations come before the code that would otherwise instantiate the templates
// implicitly: enum tables first, then the field lists, then the registration at the end. The
// strings are the spelling content files use, so renaming one means changing those files as well.
template <>
struct EnumNames<BuildType> {
  static constexpr std::pair<const char*, BuildType> values[] = {
      {"release", BuildType::release}, {"development", BuildType::development}};
};
template <>
struct EnumNames<LoadingType> {
  static constexpr std::pair<const char*, LoadingType> values[] = {
      {"directly", LoadingType::directly}, {"async", LoadingType::async}};
};
template <>
struct EnumNames<LoadingStyle> {
  static constexpr std::pair<const char*, LoadingStyle> values[] = {
      {"black", LoadingStyle::black}, {"loadingScreen", LoadingStyle::loadingScreen}};
};

// Each settings group has its own field list, and the SettingsData list further down joins the
// four groups. A new field in a group has to be added here before content can set it.
template <>
void Reflect<SettingsData::ReleaseSettings>(Reflector<SettingsData::ReleaseSettings>& r) {
  using R = SettingsData::ReleaseSettings;
  r.Field("buildType", &R::buildType);
  r.Field("privacyPolicyTitle", &R::privacyPolicyTitle);
  r.Field("privacyPolicyURL", &R::privacyPolicyURL);
  r.Field("privacyPolicyDescription", &R::privacyPolicyDescription);
  // Initialize copies this id into the social network's options at start-up.
  r.Field("applicationId", &R::applicationId).Tooltip("the social network's 15-digit application id");
}

template <>
void Reflect<SettingsData::LoadSettings>(Reflector<SettingsData::LoadSettings>& r) {
  using L = SettingsData::LoadSettings;
  r.Field("loadSaveData", &L::loadSaveData);
  // LoadScript::OnStart picks its driver by this value: async creates AsyncLoad, anything else
  // DirectlyLoad. LoadFillBar reads it too, and with async waits for full progress before it
  // fills.
  r.Field("loadingType", &L::loadingType);
  // With black, LoadBlackImage shows its cover and the fill bar gives its hold back unfilled; with
  // loadingScreen the cover is disabled and the bar fills.
  r.Field("loadingStyle", &L::loadingStyle);
  r.Color("loadingColor", &L::loadingColor);
}

template <>
void Reflect<SettingsData::OtherSettings>(Reflector<SettingsData::OtherSettings>& r) {
  using O = SettingsData::OtherSettings;
  r.Field("haptics", &O::haptics);
  // Seconds. The lower end, 0, is a valid choice: FadeScript then finishes on its first late
  // update.
  r.Field("fadeTime", &O::fadeTime).Range(0, 5);
  r.Field("timeDistance", &O::timeDistance);
  r.Field("imageFadeInTime", &O::imageFadeInTime).Range(0, 5);
}

template <>
void Reflect<SettingsData::UISettings>(Reflector<SettingsData::UISettings>& r) {
  using U = SettingsData::UISettings;
  r.Field("textStyles", &U::textStyles);
  r.Field("levelText", &U::levelText);
  r.Field("includeCurrentLevel", &U::includeCurrentLevel);
  r.Field("levelCompletedText", &U::levelCompletedText);
  r.Field("levelFailedText", &U::levelFailedText);
}

template <>
void Reflect<SettingsData>(Reflector<SettingsData>& r) {
  r.Field("releaseSettings", &SettingsData::releaseSettings);
  r.Field("loadSettings", &SettingsData::loadSettings);
  r.Field("otherSettings", &SettingsData::otherSettings);
  r.Field("uiSettings", &SettingsData::uiSettings);
}

template <>
void Reflect<stickfall::Initialize>(Reflector<stickfall::Initialize>&) {}
template <>
void Reflect<stickfall::DisableOnRelease>(Reflector<stickfall::DisableOnRelease>&) {}
template <>
void Reflect<stickfall::LoadBlackImage>(Reflector<stickfall::LoadBlackImage>&) {}
// The public fields of FadeScript are run-time state that OnCreate and Init overwrite, so none is
// offered to content.
template <>
void Reflect<stickfall::FadeScript>(Reflector<stickfall::FadeScript>&) {}
template <>
void Reflect<stickfall::Development>(Reflector<stickfall::Development>&) {}
// The empty marker component, not the settings group SettingsData::OtherSettings above.
template <>
void Reflect<stickfall::OtherSettings>(Reflector<stickfall::OtherSettings>&) {}
template <>
void Reflect<stickfall::SDKScript>(Reflector<stickfall::SDKScript>&) {}

// Only what a scene author sets is listed. The start flag, the clock and the load type are filled
// in while the bar runs.
template <>
void Reflect<stickfall::LoadFillBar>(Reflector<stickfall::LoadFillBar>& r) {
  r.Field("fillImage", &stickfall::LoadFillBar::fillImage);
  r.Field("onetime", &stickfall::LoadFillBar::onetime);
}

}  // namespace sf

namespace stickfall {

// Reached through RegisterGameContent, whose guard keeps it to one run per process. The names are
// the keys for content files, so a class can be renamed in code while its string stays.
void RegisterFrameworkContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterSettings<SettingsData>("SettingsData");
  ContentTypes::RegisterComponent<Initialize>("Initialize");
  ContentTypes::RegisterComponent<DisableOnRelease>("DisableOnRelease");
  ContentTypes::RegisterComponent<LoadBlackImage>("LoadBlackImage");
  ContentTypes::RegisterComponent<LoadFillBar>("LoadFillBar");
  ContentTypes::RegisterComponent<FadeScript>("FadeScript");
  ContentTypes::RegisterComponent<Development>("Development");
  ContentTypes::RegisterComponent<OtherSettings>("OtherSettings");
  ContentTypes::RegisterComponent<SDKScript>("SDKScript");
}

}  // namespace stickfall
