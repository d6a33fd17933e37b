/*
 * Keeps the process-wide list of named component types, searched from front to back, and hands out
 * type indexes.
 */
#include "engine/core/ComponentType.h"

#include <atomic>
#include <vector>

#include "engine/core/Assert.h"

namespace sf::ComponentTypes {
namespace {

std::vector<ComponentType*>& Registered() {
  // Built on the first call, so registering from a static initialiser works in any order.
  static std::vector<ComponentType*> types;
  return types;
}

}  // namespace

void Register(ComponentType& type, std::string_view name) {
  ComponentType* existing = Find(name);
  SF_ASSERT(existing == nullptr || existing == &type, "two component types share one name");
  // Registering the same type again under its name changes nothing.
  if (existing != nullptr) return;
  type.name = std::string(name);
  Registered().push_back(&type);
}

ComponentType* Find(std::string_view name) {
  for (ComponentType* type : Registered()) {
    if (type->name == name) return type;
  }
  return nullptr;
}

const std::vector<ComponentType*>& All() { return Registered(); }

uint32_t NextIndex() {
  static std::atomic<uint32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace sf::ComponentTypes
