#pragma once

#include <cstdint>
#include <string>

namespace sf {

// The base of everything a Ref can point at: scene objects and components. Each live object
// holds a slot in the process-wide object table; the slot's generation changes when the object
// is destroyed, so every Ref to it reads as empty from then on, even after the slot is reused.
class Object {
 public:
  Object();
  virtual ~Object();
  // A copy is a new object with an identity of its own.
  Object(const Object&);
  Object& operator=(const Object&) = delete;

  uint32_t Slot() const { return _slot; }
  uint32_t Generation() const { return _generation; }
  // False once the object was destroyed (at once or at the end of the frame it was asked).
  bool IsAlive() const { return _slot != 0; }

 protected:
  // Frees the table slot: from here on Refs to this object read empty.
  void ReleaseIdentity();

 private:
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

// The object table behind Ref. Slot 0 is never used, so a zero Ref is empty.
namespace ObjectTable {
Object* Resolve(uint32_t slot, uint32_t generation);
// How many slots are in use: a leak check for tests and soak runs.
size_t LiveCount();
}  // namespace ObjectTable

}  // namespace sf
