/*
 * Maps engine types to the names content files use for them. EnumNames specialisations give the
 * text of enumerators, Reflect specialisations tie each key to a member or an accessor pair, and
 * RegisterEngineComponents enters the components and record assets into the ContentTypes tables,
 * which take the descriptions through RecordOf<T>(). The string in each entry is the key in
 * content files, so changing one cuts off files that already use it. A specialisation must be
 * declared before anything uses its type, which is why registration comes last.
 */
#pragma once

// The content names and fields of the engine's own components (physics, animation, rendering,
// user interface) and its record assets (materials, animator controllers).
//
// Header-only on purpose: the content layer sits below those modules, so they can later use it
// without a dependency cycle. Include this in exactly the places that register content types
// (the game's start-up, the asset checker) and call RegisterEngineComponents() once; those
// places link every engine module anyway.

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ContentTypes.h"
#include "engine/assets/LayerNames.h"
#include "engine/assets/MeshShapeField.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace sf {

// --- enumerations ---

template <>
struct EnumNames<ParticleSystem::SimulationSpace> {
  // An enumerator added to the engine has no content name until it gets a pair here. Constexpr
  // static members are implicitly inline, so several source files can include these arrays without
  // clashing at link time.
  static constexpr std::pair<const char*, ParticleSystem::SimulationSpace> values[] = {
      {"Local", ParticleSystem::SimulationSpace::Local},
      {"World", ParticleSystem::SimulationSpace::World}};
};
template <>
struct EnumNames<RenderMode> {
  static constexpr std::pair<const char*, RenderMode> values[] = {
      {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
      {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
      {"WorldSpace", RenderMode::WorldSpace}};
};
template <>
struct EnumNames<ScaleMode> {
  static constexpr std::pair<const char*, ScaleMode> values[] = {
      {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
      {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
};
template <>
struct EnumNames<ScreenMatchMode> {
  static constexpr std::pair<const char*, ScreenMatchMode> values[] = {
      {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
      {"Expand", ScreenMatchMode::Expand},
      {"Shrink", ScreenMatchMode::Shrink}};
};
template <>
struct EnumNames<ImageType> {
  static constexpr std::pair<const char*, ImageType> values[] = {{"Simple", ImageType::Simple},
                                                                 {"Filled", ImageType::Filled},
                                                                 {"Sliced", ImageType::Sliced}};
};
template <>
struct EnumNames<FillOrigin> {
  static constexpr std::pair<const char*, FillOrigin> values[] = {{"Left", FillOrigin::Left},
                                                                  {"Right", FillOrigin::Right}};
};
// Three rows (Upper, Middle, Lower) times three columns (Left, Center, Right) make the nine names.
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::pair<const char*, TextAnchor> values[] = {
      {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};
template <>
struct EnumNames<HorizontalWrapMode> {
  static constexpr std::pair<const char*, HorizontalWrapMode> values[] = {
      {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}};
};
// "Overflow" also stands in the list for HorizontalWrapMode. Names need to be unique only within
// one list, because each enumeration has its own specialisation.
template <>
struct EnumNames<VerticalWrapMode> {
  static constexpr std::pair<const char*, VerticalWrapMode> values[] = {
      {"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}};
};

// --- physics ---

template <>
inline void Reflect<BoxCollider>(Reflector<BoxCollider>& r) {
  // The three colliders each spell out isTrigger and center, because a Reflect function here lists
  // its type's whole set of fields. A field added to one collider does not reach the others.
  r.Field("isTrigger", &BoxCollider::isTrigger);
  r.Field("center", &BoxCollider::center);
  r.Field("size", &BoxCollider::size);
}
// A full specialisation is an ordinary function rather than a template, so it needs its own
// inline. Without it, two source files including this header would both define it and the link
// would fail.
template <>
inline void Reflect<SphereCollider>(Reflector<SphereCollider>& r) {
  r.Field("isTrigger", &SphereCollider::isTrigger);
  r.Field("center", &SphereCollider::center);
  r.Field("radius", &SphereCollider::radius);
}
template <>
inline void Reflect<CapsuleCollider>(Reflector<CapsuleCollider>& r) {
  r.Field("isTrigger", &CapsuleCollider::isTrigger);
  r.Field("center", &CapsuleCollider::center);
  r.Field("radius", &CapsuleCollider::radius);
  r.Field("height", &CapsuleCollider::height);
  // The value is an axis index with both ends usable: 2 still means z, while 3 would name no axis.
  r.Field("direction", &CapsuleCollider::direction).Range(0, 2).Tooltip("0 x, 1 y, 2 z");
}
template <>
inline void Reflect<Rigidbody>(Reflector<Rigidbody>& r) {
  r.Field("mass", &Rigidbody::mass);
  r.Field("drag", &Rigidbody::drag);
  r.Field("angularDrag", &Rigidbody::angularDrag);
  r.Field("useGravity", &Rigidbody::useGravity);
  r.Field("isKinematic", &Rigidbody::isKinematic);
}
template <>
inline void Reflect<ConeTwistJoint>(Reflector<ConeTwistJoint>& r) {
  r.Field("connectedBody", &ConeTwistJoint::connectedBody);
  r.Field("anchor", &ConeTwistJoint::anchor);
  r.Field("axis", &ConeTwistJoint::axis);
  r.Field("swingAxis", &ConeTwistJoint::swingAxis);
  r.Field("swing1Limit", &ConeTwistJoint::swing1Limit);
  r.Field("swing2Limit", &ConeTwistJoint::swing2Limit);
  r.Field("twistLimit", &ConeTwistJoint::twistLimit);
  r.Field("swing1Centre", &ConeTwistJoint::swing1Centre);
}

// --- animation ---

template <>
inline void Reflect<AnimationEventKey>(Reflector<AnimationEventKey>& r) {
  // Records used as parts of others come before their holders: event keys before clips, and
  // parameters, states, conditions and rules before the controller. These parts get no
  // registration of their own at the bottom of the header, so content reaches them inside a holder
  // and not as components or asset files.
  r.Field("time", &AnimationEventKey::time);
  r.Field("function", &AnimationEventKey::function);
}
template <>
inline void Reflect<AnimationClip>(Reflector<AnimationClip>& r) {
  r.Field("name", &AnimationClip::name);
  r.Field("length", &AnimationClip::length);
  r.Field("loop", &AnimationClip::loop);
  r.Field("events", &AnimationClip::events);
}
template <>
inline void Reflect<AnimatorParameter>(Reflector<AnimatorParameter>& r) {
  r.Field("name", &AnimatorParameter::name);
  r.Field("defaultValue", &AnimatorParameter::defaultValue);
}
template <>
inline void Reflect<AnimatorState>(Reflector<AnimatorState>& r) {
  r.Field("name", &AnimatorState::name);
  r.Field("motion", &AnimatorState::motion);
  r.Field("speed", &AnimatorState::speed);
}
template <>
inline void Reflect<AnimatorCondition>(Reflector<AnimatorCondition>& r) {
  r.Field("parameter", &AnimatorCondition::parameter);
  r.Field("value", &AnimatorCondition::value);
}
template <>
inline void Reflect<AnimatorRule>(Reflector<AnimatorRule>& r) {
  r.Field("when", &AnimatorRule::when);
  r.Field("state", &AnimatorRule::state);
}
template <>
inline void Reflect<AnimatorController>(Reflector<AnimatorController>& r) {
  // These keys sit under "fields" in a file such as {"kind": "animator", "fields": {"name": ...,
  // "states": ..., "rules": ...}}. RecordFile is given the expected kind along with this
  // description, so the two are registered together.
  r.Field("name", &AnimatorController::name);
  r.Field("parameters", &AnimatorController::parameters);
  r.Field("states", &AnimatorController::states);
  r.Field("rules", &AnimatorController::rules);
  r.Field("defaultState", &AnimatorController::defaultState);
}
template <>
inline void Reflect<Animator>(Reflector<Animator>& r) {
  r.Field("controller", &Animator::controller);
  r.Field("speed", &Animator::speed);
}
template <>
inline void Reflect<Animation>(Reflector<Animation>& r) {
  r.Field("clips", &Animation::clips);
  r.Field("clip", &Animation::clip);
  r.Field("playAutomatically", &Animation::playAutomatically);
}

// --- rendering ---

template <>
inline void Reflect<ColorProperty>(Reflector<ColorProperty>& r) {
  r.Field("name", &ColorProperty::name);
  r.Field("value", &ColorProperty::value);
}
template <>
inline void Reflect<Material>(Reflector<Material>& r) {
  r.Field("name", &Material::name);
  r.Field("colors", &Material::colors);
}
template <>
inline void Reflect<Camera>(Reflector<Camera>& r) {
  r.Field("fieldOfView", &Camera::fieldOfView);
  r.Field("nearClipPlane", &Camera::nearClipPlane);
  r.Field("farClipPlane", &Camera::farClipPlane);
  r.Color("backgroundColor", &Camera::backgroundColor);
}
template <>
inline void Reflect<VirtualCamera>(Reflector<VirtualCamera>& r) {
  r.Field("lensFieldOfView", &VirtualCamera::lensFieldOfView);
  r.Field("priority", &VirtualCamera::priority);
  r.Field("noiseAmplitude", &VirtualCamera::noiseAmplitude);
  r.Field("noiseFrequency", &VirtualCamera::noiseFrequency);
  r.Field("noiseAmplitudeGain", &VirtualCamera::noiseAmplitudeGain);
  r.Field("noiseFrequencyGain", &VirtualCamera::noiseFrequencyGain);
}
template <>
inline void Reflect<MeshRenderer>(Reflector<MeshRenderer>& r) {
  // A property goes through a getter and a setter, so a value from content reaches the renderer by
  // SetSharedMaterial and not by a write to a member. The accessors belong to Renderer, which has
  // no Reflect here, so both renderer types list this entry.
  r.Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial);
}
template <>
inline void Reflect<SkinnedMeshRenderer>(Reflector<SkinnedMeshRenderer>& r) {
  r.Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial);
  r.Field("bones", &SkinnedMeshRenderer::bones);
  // A built-in mesh, as on a MeshFilter; bound to the bones where they stand at creation.
  r.Property("mesh", &SkinnedMeshRenderer::shape, &SkinnedMeshRenderer::SetShape);
}
template <>
inline void Reflect<MeshFilter>(Reflector<MeshFilter>& r) {
  // A built-in mesh by description; MeshLibrary shares one mesh among equal descriptions.
  r.Property("mesh", &MeshFilter::shape, &MeshFilter::SetShape);
}
template <>
inline void Reflect<ParticleSystem>(Reflector<ParticleSystem>& r) {
  using P = ParticleSystem;
  // Content may be written by scripts, so the numbers that ask for particles carry an upper bound:
  // this one, burstCount and emissionRate all stop at 10000.
  r.Field("maxParticles", &P::maxParticles).Range(0, 10000);
  r.Field("duration", &P::duration);
  r.Field("looping", &P::looping);
  r.Field("playOnAwake", &P::playOnAwake);
  r.Field("startLifetime", &P::startLifetime);
  r.Field("startSpeed", &P::startSpeed);
  r.Field("startSize", &P::startSize);
  r.Field("endSizeFactor", &P::endSizeFactor);
  r.Field("startColor", &P::startColor);
  r.Field("endColor", &P::endColor);
  r.Field("gravityModifier", &P::gravityModifier);
  r.Field("burstCount", &P::burstCount).Range(0, 10000);
  r.Field("emissionRate", &P::emissionRate).Range(0, 10000);
  r.Field("coneAngle", &P::coneAngle);
  r.Field("simulationSpace", &P::simulationSpace);
  // Exposes a function by name instead of a value. It is the one such entry in this header; the
  // others describe data.
  r.Method("Play", &P::Play);
}

// --- user interface ---

template <>
inline void Reflect<Canvas>(Reflector<Canvas>& r) {
  r.Field("renderMode", &Canvas::renderMode);
  r.Field("worldCamera", &Canvas::worldCamera);
  // Zero is the lowest distance in range, so a plane behind the camera cannot be asked for by a
  // negative number.
  r.Field("planeDistance", &Canvas::planeDistance).Range(0, 100000);
  r.Field("sortingOrder", &Canvas::sortingOrder);
}
template <>
inline void Reflect<CanvasScaler>(Reflector<CanvasScaler>& r) {
  r.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
  r.Field("scaleFactor", &CanvasScaler::scaleFactor);
  r.Field("referenceResolution", &CanvasScaler::referenceResolution);
  r.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
  r.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight).Range(0, 1);
}
template <>
inline void Reflect<RectTransform>(Reflector<RectTransform>& r) {
  r.Field("anchorMin", &RectTransform::anchorMin);
  r.Field("anchorMax", &RectTransform::anchorMax);
  r.Field("offsetMin", &RectTransform::offsetMin);
  r.Field("offsetMax", &RectTransform::offsetMax);
  r.Field("pivot", &RectTransform::pivot);
}
template <>
inline void Reflect<Image>(Reflector<Image>& r) {
  r.Color("color", &Image::color);
  r.Field("catchesPointer", &Image::catchesPointer);
  // The key is "sprite" although the accessors deal in its path. Writing goes through
  // SetSpritePath, so the setter sees each value that content supplies.
  r.Property("sprite", &Image::spritePath, &Image::SetSpritePath);
  r.Field("type", &Image::type);
  r.Field("fillOrigin", &Image::fillOrigin);
  r.Field("fillAmount", &Image::fillAmount).Range(0, 1);
  r.Field("sliceBorder", &Image::sliceBorder).Range(0, 4096);
  // The lower bound lies above zero, so neither 0 nor a negative scale is in range.
  r.Field("sliceScale", &Image::sliceScale).Range(0.01f, 100);
}
template <>
inline void Reflect<Text>(Reflector<Text>& r) {
  r.Color("color", &Text::color);
  r.Field("catchesPointer", &Text::catchesPointer);
  r.Field("text", &Text::text);
  r.Field("font", &Text::font);
  r.TextSize("fontSize", &Text::fontSize).Range(1, 512);
  r.Field("lineSpacing", &Text::lineSpacing);
  r.Field("alignment", &Text::alignment);
  r.Field("horizontalOverflow", &Text::horizontalOverflow);
  r.Field("verticalOverflow", &Text::verticalOverflow);
  r.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
  // HideUnless refers to the other field by its content key, not by its member. If
  // "resizeTextForBestFit" is renamed above, the string has to change here and on the next line
  // too.
  r.TextSize("resizeTextMinSize", &Text::resizeTextMinSize).Range(1, 512).HideUnless("resizeTextForBestFit");
  r.TextSize("resizeTextMaxSize", &Text::resizeTextMaxSize).Range(1, 512).HideUnless("resizeTextForBestFit");
}
template <>
inline void Reflect<Outline>(Reflector<Outline>& r) {
  r.Field("effectDistance", &Outline::effectDistance);
  r.Color("effectColor", &Outline::effectColor);
}
template <>
inline void Reflect<Shadow>(Reflector<Shadow>& r) {
  r.Field("effectDistance", &Shadow::effectDistance);
  r.Color("effectColor", &Shadow::effectColor);
}

// Registers every type above under its class name; materials load from {"kind": "material"}
// files and animator controllers from {"kind": "animator"} files. Layer names come from the
// physics module's table from here on.
inline void RegisterEngineComponents() {
  // Registers the kind in two steps: first its name and load function, then a copy of that entry
  // completed with the file kind and the checker's read function, which replaces the first because
  // the C++ type is the same. It also installs the Resources loader that reads the file into a new
  // Material.
  ContentTypes::RegisterRecordAsset<Material>("material");
  ContentTypes::RegisterRecordAsset<AnimatorController>("animator");
  // Fonts have their own loader (a .ttf file, else the system's copy), registered on first use.
  ContentTypes::RegisterAssetKind<Font>("font", [](const std::string& path) -> void* {
    // Engine::Get() runs when a font is loaded, not while registering, so this call needs no
    // current engine. Fonts are not record files, so their entry keeps an empty fileKind and no
    // check function.
    return Font::Load(Engine::Get().resources, path);
  });
  // Replaces both directions together, so names and numbers come from the same table. LayerNames
  // asks these functions on each call and passes their answers on as they are. This has to happen
  // before content that names layers is read, or those names are looked up in Layers.json instead.
  LayerNames::SetLookup([](std::string_view name) { return Layers::NameToLayer(name); },
                        [](int layer) { return Layers::LayerToName(layer); });
  // Each call stores the type, its field description and a cast from Component to the class
  // itself. For an entry with "type": "BoxCollider" and a changed "size", LiveEdits::Apply finds
  // the description by name, casts the live component and writes only that field. The cast matters
  // because the description works on an untyped pointer, which must point at the BoxCollider and
  // not merely at its Component base.
  ContentTypes::RegisterComponent<BoxCollider>("BoxCollider");
  ContentTypes::RegisterComponent<SphereCollider>("SphereCollider");
  ContentTypes::RegisterComponent<CapsuleCollider>("CapsuleCollider");
  ContentTypes::RegisterComponent<Rigidbody>("Rigidbody");
  ContentTypes::RegisterComponent<ConeTwistJoint>("ConeTwistJoint");
  ContentTypes::RegisterComponent<Animator>("Animator");
  ContentTypes::RegisterComponent<Animation>("Animation");
  ContentTypes::RegisterComponent<Camera>("Camera");
  ContentTypes::RegisterComponent<VirtualCamera>("VirtualCamera");
  ContentTypes::RegisterComponent<MeshFilter>("MeshFilter");
  ContentTypes::RegisterComponent<MeshRenderer>("MeshRenderer");
  ContentTypes::RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  ContentTypes::RegisterComponent<ParticleSystem>("ParticleSystem");
  ContentTypes::RegisterComponent<Canvas>("Canvas");
  ContentTypes::RegisterComponent<CanvasScaler>("CanvasScaler");
  ContentTypes::RegisterComponent<RectTransform>("RectTransform");
  ContentTypes::RegisterComponent<Image>("Image");
  ContentTypes::RegisterComponent<Text>("Text");
  ContentTypes::RegisterComponent<Outline>("Outline");
  // A new component needs both a Reflect above and a line in this list. Without the line
  // FindComponent gives null, and LiveEdits::Apply passes over its entries without a message.
  ContentTypes::RegisterComponent<Shadow>("Shadow");
}

}  // namespace sf
