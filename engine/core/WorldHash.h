#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sf {

class Engine;

// One 64-bit number for the state of a running game, so two runs given the same start and the
// same input can be shown to have played the same (a replay against its recording).
//
// It is FNV-1a over every object of the loaded and persistent scenes, in creation order: its
// name, its own active flag, its world position and world rotation (the floats' bit patterns, so
// the least difference counts and nothing is rounded); then the state of the game's random
// generator. Objects of the template store are left out: they never change while the game runs,
// and the content hash already covers them. Components' private state is not read: a difference
// that matters moves something within a few frames, and the hash stays cheap (one pass over the
// objects, no allocation).
//
// The value is only compared between runs of the same build on the same content: it is not a
// stable format.
class WorldHash {
 public:
  static constexpr uint64_t kOffset = 0xcbf29ce484222325ULL;
  static constexpr uint64_t kPrime = 0x100000001b3ULL;

  static uint64_t Of(const Engine& engine);
  // "0x" and 16 hexadecimal digits.
  static std::string Text(uint64_t hash);

  void AddBytes(const void* bytes, size_t count);
  void AddUInt(uint64_t value) { AddBytes(&value, sizeof value); }
  void AddFloat(float value);
  // Its length first, so "ab"+"c" and "a"+"bc" differ.
  void AddText(std::string_view text);
  uint64_t value() const { return _value; }

 private:
  uint64_t _value = kOffset;
};

}  // namespace sf
