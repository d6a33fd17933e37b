#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace sf {

class Component;
class RefVisitor;

// Which every-frame hooks a component type overrides; the engine keeps one list per hook so a
// frame only visits the components that do something in it.
enum HookBits : uint8_t {
  kHookUpdate = 1 << 0,
  kHookLateUpdate = 1 << 1,
  kHookPhysicsStep = 1 << 2,
  // Not a per-frame list: tells the physics world which objects want trigger contacts at all.
  kHookTriggerEnter = 1 << 3,
};

// What the engine knows about one component class: how to make one, how to copy one (for object
// templates) and, once the content layer has reflected its fields, how to walk its references.
struct ComponentType {
  std::string name;  // the name content files use; empty until registered
  const std::type_info* cppType = nullptr;
  uint8_t hooks = 0;
  Component* (*create)() = nullptr;                  // null when not default-constructible
  Component* (*clone)(const Component&) = nullptr;   // null when not copyable
  std::function<void(Component&, RefVisitor&)> visitRefs;  // filled in by the content layer
  // A small number of its own, given by ComponentTypeOf, so that look-ups by type can remember
  // their answer per type (see ComponentCast); kNoIndex for a type made any other way.
  static constexpr uint32_t kNoIndex = UINT32_MAX;
  uint32_t index = kNoIndex;
};

// Names to types, for content files. Registration order is kept for listings.
namespace ComponentTypes {
void Register(ComponentType& type, std::string_view name);
ComponentType* Find(std::string_view name);
const std::vector<ComponentType*>& All();
// The next free ComponentType::index.
uint32_t NextIndex();
}  // namespace ComponentTypes

template <class T>
uint8_t HookMaskOf() {
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) {
    mask |= kHookLateUpdate;
  }
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) {
    mask |= kHookPhysicsStep;
  }
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Component&)>) {
    mask |= kHookTriggerEnter;
  }
  return mask;
}

// The one ComponentType of T, made on first use.
template <class T>
ComponentType& ComponentTypeOf() {
  static ComponentType type = [] {
    ComponentType made;
    made.cppType = &typeid(T);
    made.hooks = HookMaskOf<T>();
    made.index = ComponentTypes::NextIndex();
    if constexpr (std::is_default_constructible_v<T>) {
      made.create = []() -> Component* { return new T(); };
    }
    if constexpr (std::is_copy_constructible_v<T>) {
      made.clone = [](const Component& source) -> Component* {
        return new T(static_cast<const T&>(source));
      };
    }
    return made;
  }();
  return type;
}

}  // namespace sf
