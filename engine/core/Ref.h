#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace sf {

// A weak reference by slot and generation: reads as empty once its object is destroyed.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* object)
      : _slot(object ? object->Slot() : 0), _generation(object ? object->Generation() : 0) {}

  Object* GetObject() const { return ObjectTable::Resolve(_slot, _generation); }
  explicit operator bool() const { return GetObject() != nullptr; }
  // True when it was set to some object, live or not: tells "never set" from "destroyed".
  bool WasSet() const { return _slot != 0; }
  void Reset() { _slot = _generation = 0; }
  void Set(const Object* object) { *this = RefBase(object); }

  bool operator==(const RefBase& other) const = default;

 private:
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : RefBase(object) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : RefBase(other.Get()) {}

  // Only a T is ever stored, so the cast back is exact.
  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  Ref& operator=(T* object) {
    Set(object);
    return *this;
  }
};

// Called for every Ref a component or event holds, so a copied object tree can point its
// references at the copies instead of the originals.
class RefVisitor {
 public:
  virtual ~RefVisitor() = default;
  virtual void Visit(RefBase& ref) = 0;
};

}  // namespace sf
