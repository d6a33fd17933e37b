// The interface kit's components and settings as content files name them.
#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "engine/ui/Font.h"
#include "game/framework/GameContent.h"
#include "game/ui/FontSettings.h"
#include "game/ui/TextSettingsData.h"

namespace sf {

using stickfall::FontSettings;
using stickfall::TextSettingsData;

template <>
void Reflect<FontSettings>(Reflector<FontSettings>& r) {
  r.Field("font", &FontSettings::font);
  r.Field("fontScaleSize", &FontSettings::fontScaleSize);
}

template <>
void Reflect<TextSettingsData::TextSettings>(Reflector<TextSettingsData::TextSettings>& r) {
  using S = TextSettingsData::TextSettings;
  r.Field("fontSettings", &S::fontSettings);
  r.Field("outline", &S::outline);
  r.Field("outlineEffectDistance", &S::outlineEffectDistance).HideUnless("outline");
  r.Color("outlineEffectColor", &S::outlineEffectColor).HideUnless("outline");
  r.Field("shadow", &S::shadow);
  r.Field("shadowEffectDistance", &S::shadowEffectDistance).HideUnless("shadow");
  r.Color("shadowEffectColor", &S::shadowEffectColor).HideUnless("shadow");
}

template <>
void Reflect<TextSettingsData>(Reflector<TextSettingsData>& r) {
  r.Field("t1", &TextSettingsData::t1);
  r.Field("t2", &TextSettingsData::t2);
  r.Field("t3", &TextSettingsData::t3);
  r.Field("t4", &TextSettingsData::t4);
  r.Field("b1", &TextSettingsData::b1);
}

}  // namespace sf

namespace stickfall {

void RegisterUiContent() {
  using sf::ContentTypes;
  ContentTypes::RegisterAssetKind<sf::Font>("Font", [](const std::string& path) -> void* {
    return sf::Font::Load(sf::Engine::Get().resources, path);
  });
  ContentTypes::RegisterSettings<FontSettings>("FontSettings");
  ContentTypes::RegisterSettings<TextSettingsData>("TextSettingsData");
}

}  // namespace stickfall
