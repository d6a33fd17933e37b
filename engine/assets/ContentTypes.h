#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

namespace sf {

// A component class that content files may name.
struct ComponentContent {
  ComponentType* type = nullptr;
  const RecordType* record = nullptr;
  void* (*cast)(Component& component) = nullptr;  // the component as its own class
};

// A kind of asset that fields may refer to by resource path.
struct AssetKind {
  std::string name;
  const std::type_info* cppType = nullptr;
  void* (*load)(const std::string& path) = nullptr;  // through the current engine's Resources
  // The "kind" its files carry when it is a plain record asset ("material"); empty otherwise.
  std::string fileKind;
  // Reads a file of this kind into a throwaway asset, for the checker.
  void (*check)(const Json& json, ContentReader& reader) = nullptr;
  // Settings assets only: how to make and fill one.
  const RecordType* record = nullptr;
  SettingsAsset* (*create)() = nullptr;
  void* (*cast)(SettingsAsset& asset) = nullptr;
};

// The process-wide tables of what content may name: component classes, settings-asset classes
// and other asset kinds. The game registers its types once at start-up, before loading content.
class ContentTypes {
 public:
  // The kinds every game has (object templates). Registering any type does this too; call it
  // directly when content is loaded before the game registers its own types.
  static void RegisterBuiltInKinds();

  template <class T>
  static void RegisterComponent(std::string_view name) {
    static_assert(std::is_base_of_v<Component, T>, "RegisterComponent takes component types");
    RegisterBuiltInKinds();
    ComponentType& type = ComponentTypeOf<T>();
    ComponentTypes::Register(type, name);
    type.visitRefs = [](Component& component, RefVisitor& visitor) {
      RecordOf<T>().VisitRefs(static_cast<T*>(&component), visitor);
    };
    AddComponent({&type, &RecordOf<T>(),
                  [](Component& component) -> void* { return static_cast<T*>(&component); }});
  }

  // A settings asset: a typed record loaded from "<path>.json" with "kind": "settings".
  template <class T>
  static void RegisterSettings(std::string_view name);

  // A plain record of another module loaded as an asset from {"kind": "<kind>", "fields": {...}}.
  template <class T>
  static void RegisterRecordAsset(std::string_view kind);

  // An asset kind that fields may name by path, loaded through Resources::Load<T>, or through
  // `load` for a kind whose module loads it its own way.
  template <class T>
  static void RegisterAssetKind(std::string_view name, void* (*load)(const std::string&) = nullptr) {
    AssetKind kind;
    kind.name = std::string(name);
    kind.cppType = &typeid(T);
    kind.load = load != nullptr ? load : [](const std::string& path) -> void* {
      return Engine::Get().resources.Load<T>(path);
    };
    AddAssetKind(std::move(kind));
  }

  static const ComponentContent* FindComponent(std::string_view name);
  static const ComponentContent* FindComponent(const ComponentType& type);
  static const AssetKind* FindAssetKind(std::string_view name);
  static const AssetKind* FindAssetKind(const std::type_info& type);
  static const std::vector<AssetKind>& AssetKinds();

  // Which resource path an asset was loaded from, so it can be written back by path.
  static void RememberPath(const void* asset, std::string path);
  static void ForgetPath(const void* asset);
  static std::string PathOf(const void* asset);

 private:
  static void AddComponent(ComponentContent content);
  static void AddAssetKind(AssetKind kind);
};

}  // namespace sf

#include "engine/assets/RecordFile.h"
#include "engine/assets/SettingsLoader.h"

namespace sf {

template <class T>
void ContentTypes::RegisterRecordAsset(std::string_view kind) {
  RegisterBuiltInKinds();
  RegisterAssetKind<T>(kind);
  AssetKind made = *FindAssetKind(typeid(T));
  made.fileKind = std::string(kind);
  made.check = [](const Json& json, ContentReader& reader) {
    T scratch{};
    RecordFile::Read(json, FindAssetKind(typeid(T))->fileKind, RecordOf<T>(), &scratch, reader);
  };
  AddAssetKind(std::move(made));
  Resources::RegisterLoader<T>([](const std::string& path) -> std::unique_ptr<T> {
    auto asset = std::make_unique<T>();
    if (!RecordFile::Load(path, FindAssetKind(typeid(T))->fileKind, RecordOf<T>(), asset.get())) {
      return nullptr;
    }
    return asset;
  });
}

template <class T>
void ContentTypes::RegisterSettings(std::string_view name) {
  static_assert(std::is_base_of_v<SettingsAsset, T>, "settings assets derive from SettingsAsset");
  RegisterBuiltInKinds();
  RegisterAssetKind<T>(name);
  AssetKind kind = *FindAssetKind(typeid(T));
  kind.record = &RecordOf<T>();
  kind.create = []() -> SettingsAsset* { return new T(); };
  kind.cast = [](SettingsAsset& asset) -> void* { return static_cast<T*>(&asset); };
  AddAssetKind(kind);
  Resources::RegisterLoader<T>([](const std::string& path) -> std::unique_ptr<T> {
    return std::unique_ptr<T>(
        static_cast<T*>(SettingsLoader::Load(typeid(T), path).release()));
  });
}

}  // namespace sf
