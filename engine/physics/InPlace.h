#pragma once
// Internal to engine/physics.

#include <cstddef>
#include <new>
#include <utility>

namespace sf {

// One object of `Base` or of a class derived from it, built inside its owner's own storage:
// rebuilding it (a collider's shape for a new scale, a joint made again for new placements)
// allocates nothing. The interface is unique_ptr's, so the code that reads it does not change.
// Moving in an empty one (a freshly reset slot) empties this one; a built one cannot be moved.
template <class Base, std::size_t Bytes>
class InPlace {
 public:
  InPlace() = default;
  InPlace(const InPlace&) = delete;
  InPlace& operator=(const InPlace&) = delete;
  InPlace& operator=(InPlace&& other) noexcept {
    reset();
    (void)other;  // only empty ones are moved in (see above)
    return *this;
  }
  ~InPlace() { reset(); }

  template <class T, class... Args>
  T* emplace(Args&&... args) {
    static_assert(sizeof(T) <= Bytes, "InPlace storage too small for this type");
    static_assert(alignof(T) <= 16, "InPlace storage is aligned to 16 bytes");
    reset();
    T* made = ::new (static_cast<void*>(_storage)) T(std::forward<Args>(args)...);
    _object = made;
    return made;
  }
  void reset() {
    if (_object != nullptr) _object->~Base();
    _object = nullptr;
  }
  Base* get() const { return _object; }
  Base* operator->() const { return _object; }
  Base& operator*() const { return *_object; }
  explicit operator bool() const { return _object != nullptr; }

 private:
  alignas(16) unsigned char _storage[Bytes];
  Base* _object = nullptr;
};

}  // namespace sf
