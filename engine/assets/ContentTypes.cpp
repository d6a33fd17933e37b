/*
 * Keeps process-wide tables of component classes, asset kinds and the paths assets were loaded
 * from. The registration templates in the header fill the first two, and readers look entries up
 * by content name or C++ type, getting null for anything unregistered. Registering a type again
 * overwrites its entry in place.
 */
#include "engine/assets/ContentTypes.h"

#include <map>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Assert.h"

namespace sf {
namespace {

std::vector<ComponentContent>& Components() {
  // Built on the first call, so registration does not depend on the order in which static objects
  // are initialised.
  static std::vector<ComponentContent> components;
  return components;
}

std::vector<AssetKind>& Kinds() {
  static std::vector<AssetKind> kinds;
  return kinds;
}

std::map<const void*, std::string>& Paths() {
  static std::map<const void*, std::string> paths;
  return paths;
}

}  // namespace

void ContentTypes::RegisterBuiltInKinds() {
  // The initialiser runs once. RegisterAssetKind must not call this function, as that would
  // re-enter the initialisation.
  static const bool done = [] {
    RegisterAssetKind<ObjectTemplate>("template");
    Resources::RegisterLoader<ObjectTemplate>(&ObjectTemplate::Load);
    return true;
  }();
  (void)done;
}

void ContentTypes::AddComponent(ComponentContent content) {
  for (ComponentContent& existing : Components()) {
    if (existing.type == content.type) {
      existing = content;
      return;
    }
  }
  Components().push_back(content);
}

void ContentTypes::AddAssetKind(AssetKind kind) {
  for (AssetKind& existing : Kinds()) {
    if (*existing.cppType == *kind.cppType) {
      existing = std::move(kind);
      return;
    }
    SF_ASSERT(existing.name != kind.name, "two asset kinds share one name");
  }
  // Growth can move the entries, so a pointer from FindAssetKind holds only until another kind is
  // added.
  Kinds().push_back(std::move(kind));
}

const ComponentContent* ContentTypes::FindComponent(std::string_view name) {
  const ComponentType* type = ComponentTypes::Find(name);
  return type != nullptr ? FindComponent(*type) : nullptr;
}

const ComponentContent* ContentTypes::FindComponent(const ComponentType& type) {
  for (const ComponentContent& content : Components()) {
    if (content.type == &type) return &content;
  }
  return nullptr;
}

const AssetKind* ContentTypes::FindAssetKind(std::string_view name) {
  for (const AssetKind& kind : Kinds()) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

const AssetKind* ContentTypes::FindAssetKind(const std::type_info& type) {
  for (const AssetKind& kind : Kinds()) {
    if (*kind.cppType == type) return &kind;
  }
  return nullptr;
}

const std::vector<AssetKind>& ContentTypes::AssetKinds() { return Kinds(); }

void ContentTypes::RememberPath(const void* asset, std::string path) {
  // Keyed by address: unless ForgetPath runs when an asset dies, a new asset at that address
  // inherits its path.
  Paths()[asset] = std::move(path);
}

void ContentTypes::ForgetPath(const void* asset) { Paths().erase(asset); }

std::string ContentTypes::PathOf(const void* asset) {
  auto found = Paths().find(asset);
  return found != Paths().end() ? found->second : std::string();
}

}  // namespace sf
