// The interface kit's components and settings as content files name them.
#include <string_view>
#include <unordered_map>

#include "engine/assets/ContentTypes.h"
#include "engine/assets/Reflect.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/framework/GameContent.h"
#include "game/ui/AlertPanel.h"
#include "game/ui/AnimationPopup.h"
#include "game/ui/AnimationPopupList.h"
#include "game/ui/CanvasModifier.h"
#include "game/ui/FontSettings.h"
#include "game/ui/ImageFadeIn.h"
#include "game/ui/Palette.h"
#include "game/ui/PopIn.h"
#include "game/ui/TextScript.h"
#include "game/ui/TextSettingsData.h"
#include "game/ui/UIGradientScript.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/WaveBar.h"

namespace sf {

using stickfall::FontSettings;
using stickfall::TextSettingsData;

// The descriptions sit in namespace sf because they specialise its templates. The quoted names are
// what content files write, so renaming a C++ member must leave its string alone, or existing
// files would stop matching.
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
  // HideUnless names its switch by string, so it has to match the name given to the outline field
  // above. The distance and colour matter only while that switch is on.
  r.Field("outlineEffectDistance", &S::outlineEffectDistance).HideUnless("outline");
  // Registered with Color because a glm::vec4 by itself does not say that its four numbers are a
  // colour.
  r.Color("outlineEffectColor", &S::outlineEffectColor).HideUnless("outline");
  r.Field("shadow", &S::shadow);
  r.Field("shadowEffectDistance", &S::shadowEffectDistance).HideUnless("shadow");
  r.Color("shadowEffectColor", &S::shadowEffectColor).HideUnless("shadow");
}

// These names match the TextType names, so a style in the asset and a text's textType read alike.
template <>
void Reflect<TextSettingsData>(Reflector<TextSettingsData>& r) {
  r.Field("t1", &TextSettingsData::t1);
  r.Field("t2", &TextSettingsData::t2);
  r.Field("t3", &TextSettingsData::t3);
  r.Field("t4", &TextSettingsData::t4);
  r.Field("b1", &TextSettingsData::b1);
}

// A new text type needs an entry here as well as a case in TextTypeName and in
// TextSettingsData::Style; otherwise content has no name for it.
template <>
struct EnumNames<stickfall::TextType> {
  using T = stickfall::TextType;
  static constexpr std::pair<const char*, T> values[] = {
      {"none", T::none}, {"t1", T::t1}, {"t2", T::t2}, {"t3", T::t3}, {"t4", T::t4}, {"b1", T::b1}};
};

template <>
void Reflect<stickfall::TextScript>(Reflector<stickfall::TextScript>& r) {
  // Bounds the designed size, before the style's factor; the size that results may lie outside
  // this range.
  r.Field("realFontSize", &stickfall::TextScript::realFontSize).Range(1, 512);
  r.Field("textType", &stickfall::TextScript::textType);
}

template <>
void Reflect<stickfall::AnimationPopupList::ChildList>(
    Reflector<stickfall::AnimationPopupList::ChildList>& r) {
  using C = stickfall::AnimationPopupList::ChildList;
  r.Field("child", &C::child);
  r.Field("isBreakPoint", &C::isBreakPoint);
  r.Field("activated", &C::activated);
}

template <>
void Reflect<stickfall::AnimationPopupList::Parent>(
    Reflector<stickfall::AnimationPopupList::Parent>& r) {
  r.Field("childList", &stickfall::AnimationPopupList::Parent::childList);
}

template <>
void Reflect<stickfall::AnimationPopupList>(Reflector<stickfall::AnimationPopupList>& r) {
  r.Field("onlyAnimationList", &stickfall::AnimationPopupList::onlyAnimationList);
  r.Field("parentList", &stickfall::AnimationPopupList::parentList);
}

// Nothing to describe: the design size is a pair of constants, so content can add the component
// but has no values to set on it.
template <>
void Reflect<stickfall::CanvasModifier>(Reflector<stickfall::CanvasModifier>&) {}
// Also without fields: the target colour comes from the image itself and the duration from the
// framework's settings.
template <>
void Reflect<stickfall::ImageFadeIn>(Reflector<stickfall::ImageFadeIn>&) {}

// Described ahead of Palette, whose colors list holds swatches: C++ requires an explicit
// specialisation to be declared before the first use that would instantiate the template. Keep
// element types above the types that contain them.
template <>
void Reflect<stickfall::Palette::Swatch>(Reflector<stickfall::Palette::Swatch>& r) {
  r.Field("name", &stickfall::Palette::Swatch::name);
  r.Color("color", &stickfall::Palette::Swatch::color);
}

template <>
void Reflect<stickfall::Palette::TextSize>(Reflector<stickfall::Palette::TextSize>& r) {
  r.Field("name", &stickfall::Palette::TextSize::name);
  // The same bounds as TextScript::realFontSize, so a size valid in one place is valid in the
  // other.
  r.Field("size", &stickfall::Palette::TextSize::size).Range(1, 512);
}

namespace {
// Content names the colours and sizes, so each name is given once: a second one would never be
// found. Each repeat names the first entry with its name: comparing every pair took minutes over
// a long list, and a list of one name repeated gave a message per pair.
template <class Entry>
void CheckNames(const std::vector<Entry>& entries, const char* what, ContentReader& reader) {
  // The keys are views of the entries' own strings, which saves copying them. That holds because
  // the list is const here and outlives the map.
  std::unordered_map<std::string_view, size_t> first;
  for (size_t i = 0; i < entries.size(); ++i) {
    // The results of both At calls are kept in named variables although nothing reads them:
    // unnamed ones would be destroyed at the end of their own statement, before Fail is called for
    // this entry.
    const auto at = reader.At(i);
    const auto name = reader.At("name");
    // An empty name still goes into the map below, so a second empty one also counts as a repeat.
    if (entries[i].name.empty()) reader.Fail(std::string("a ") + what + " needs a name");
    // emplace leaves an existing entry alone, so the stored index stays that of the first use. For
    // the names A, B, A, A, the entries at 2 and 3 both refer to index 0, counted from zero.
    const auto [found, added] = first.emplace(entries[i].name, i);
    if (!added) {
      reader.Fail("the name \"" + entries[i].name + "\" is given to " + what + " " +
                  std::to_string(found->second) + " already");
    }
  }
}
// Gives the shared check its entry type and the word for its messages, in the plain function form
// that Check is handed below.
void CheckSwatchNames(const std::vector<stickfall::Palette::Swatch>& colors, ContentReader& reader) {
  CheckNames(colors, "colour", reader);
}
void CheckSizeNames(const std::vector<stickfall::Palette::TextSize>& sizes, ContentReader& reader) {
  CheckNames(sizes, "size", reader);
}
}  // namespace

template <>
void Reflect<stickfall::Palette>(Reflector<stickfall::Palette>& r) {
  // The check hangs on the whole list and not on a swatch's name, since a repeat can be seen only
  // by comparing entries.
  r.Field("colors", &stickfall::Palette::colors).Check(&CheckSwatchNames);
  r.Field("sizes", &stickfall::Palette::sizes).Check(&CheckSizeNames);
}

template <>
void Reflect<stickfall::PopIn>(Reflector<stickfall::PopIn>& r) {
  r.Field("delay", &stickfall::PopIn::delay).Range(0, 10);
  // A duration of 0 is allowed: OnLateUpdate then takes t as 1 and finishes on its first run,
  // without waiting for the delay.
  r.Field("duration", &stickfall::PopIn::duration).Range(0, 10);
  // Values above 1 make the object shrink into place: from 2 it dips to about 2 - 1.1 = 0.9 of its
  // size before settling at 1.
  r.Field("fromScale", &stickfall::PopIn::fromScale).Range(0, 2);
}

template <>
void Reflect<stickfall::AlertPanel>(Reflector<stickfall::AlertPanel>& r) {
  r.Field("panel", &stickfall::AlertPanel::panel);
  r.Field("title", &stickfall::AlertPanel::title);
  r.Field("message", &stickfall::AlertPanel::message);
  r.Field("buttons", &stickfall::AlertPanel::buttons);
  r.Field("labels", &stickfall::AlertPanel::labels);
}

template <>
void Reflect<stickfall::AlertPanelButton>(Reflector<stickfall::AlertPanelButton>& r) {
  r.Field("index", &stickfall::AlertPanelButton::index).Range(0, 2);
}

template <>
void Reflect<stickfall::WaveBar>(Reflector<stickfall::WaveBar>& r) {
  r.Field("fill", &stickfall::WaveBar::fill);
  r.Field("label", &stickfall::WaveBar::label);
}

template <>
void Reflect<stickfall::AnimationPopup>(Reflector<stickfall::AnimationPopup>& r) {
  r.Field("ownCurve", &stickfall::AnimationPopup::ownCurve);
  // The curve is offered only while ownCurve is on, by the same string link as in the text styles.
  r.Field("scaleCurve", &stickfall::AnimationPopup::scaleCurve).HideUnless("ownCurve");
  r.Method("StartPopup", &stickfall::AnimationPopup::StartPopup);
}

template <>
void Reflect<stickfall::UIGradientScript::GradientKey>(
    Reflector<stickfall::UIGradientScript::GradientKey>& r) {
  // SetColor samples the gradient from 0 up to 1, so a key beyond that range could not be reached.
  r.Field("time", &stickfall::UIGradientScript::GradientKey::time).Range(0, 1);
  r.Color("color", &stickfall::UIGradientScript::GradientKey::color);
}

template <>
void Reflect<stickfall::UIGradientScript::Gradient>(
    Reflector<stickfall::UIGradientScript::Gradient>& r) {
  r.Field("colorKeys", &stickfall::UIGradientScript::Gradient::colorKeys);
}

template <>
void Reflect<stickfall::UIGradientScript>(Reflector<stickfall::UIGradientScript>& r) {
  using U = stickfall::UIGradientScript;
  r.Field("gradient", &U::gradient);
  // The tooltip only states the rule; WritePng enforces it through IsValidId and writes no file
  // for an id that breaks it.
  r.Field("uniqueID", &U::uniqueID).Tooltip("letters, digits, '-' and '_': it names a file");
  r.Field("setGradient", &U::setGradient);
  // One pixel of width takes four bytes, so the largest bake is 4096 * 4 = 16384 bytes. SetColor
  // itself also raises anything below 1 to 1.
  r.Field("quality", &U::quality).Range(1, 4096);
  // The two differ in the id: Refresh discards it and so bakes to a new file, while Create draws
  // one only when it is empty.
  r.Method("Refresh", &U::Refresh);
  r.Method("Create", &U::Create);
}

// Pairs each value with the string content uses for it, as for TextType; a further content type
// needs its own pair here before a file can name it.
template <>
struct EnumNames<InputContentType> {
  static constexpr std::pair<const char*, InputContentType> values[] = {
      {"Standard", InputContentType::Standard}, {"IntegerNumber", InputContentType::IntegerNumber}};
};

template <>
void Reflect<InputField>(Reflector<InputField>& r) {
  r.Field("text", &InputField::text);
  r.Field("textComponent", &InputField::textComponent);
  r.Field("contentType", &InputField::contentType);
  r.Field("characterLimit", &InputField::characterLimit).Range(0, 65536);
  r.Field("onValueChanged", &InputField::onValueChanged);
  r.Field("onEndEdit", &InputField::onEndEdit);
  r.Method("ActivateInputField", &InputField::ActivateInputField);
  r.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace sf

namespace stickfall {

// Makes the kit's types known by name, so it has to run before any content that uses those names
// is read. A type needs both halves: its Reflect description above and its registration here.
void RegisterUiContent() {
  using sf::ContentTypes;
  // The engine is looked up when a font is loaded, not when the kind is registered, so this call
  // does not itself need a running engine. FontSettings refers to its font through this kind.
  ContentTypes::RegisterAssetKind<sf::Font>("Font", [](const std::string& path) -> void* {
    return sf::Font::Load(sf::Engine::Get().resources, path);
  });
  ContentTypes::RegisterSettings<FontSettings>("FontSettings");
  ContentTypes::RegisterSettings<TextSettingsData>("TextSettingsData");
  ContentTypes::RegisterSettings<Palette>("Palette");
  // This only installs the lookup callbacks. The palette itself is loaded when a name is first
  // read, by which time the Palette settings type registered above must be known.
  Palette::UseForColorNames();
  ContentTypes::RegisterComponent<sf::InputField>("InputField");
  ContentTypes::RegisterComponent<TextScript>("TextScript");
  ContentTypes::RegisterComponent<AnimationPopupList>("AnimationPopupList");
  ContentTypes::RegisterComponent<CanvasModifier>("CanvasModifier");
  ContentTypes::RegisterComponent<ImageFadeIn>("ImageFadeIn");
  ContentTypes::RegisterComponent<AnimationPopup>("AnimationPopup");
  ContentTypes::RegisterComponent<PopIn>("PopIn");
  ContentTypes::RegisterComponent<WaveBar>("WaveBar");
  ContentTypes::RegisterComponent<AlertPanel>("AlertPanel");
  ContentTypes::RegisterComponent<AlertPanelButton>("AlertPanelButton");
  ContentTypes::RegisterComponent<UIGradientScript>("UIGradientScript");
}

}  // namespace stickfall
