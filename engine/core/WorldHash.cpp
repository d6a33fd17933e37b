/*
 * Feeds simulated objects and the random generator's state into one running hash. Each Add method
 * ends in AddBytes, so the result depends on the order of the calls as well as on their values.
 */
#include "engine/core/WorldHash.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace sf {

void WorldHash::AddBytes(const void* bytes, size_t count) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < count; ++i) {
    // FNV-1a needs the xor before the multiplication; swapping them gives a different hash.
    _value ^= at[i];
    _value *= kPrime;
  }
}

void WorldHash::AddFloat(float value) {
  uint32_t bits = 0;
  // Copies the bit pattern, so 0.0 and -0.0 hash differently although they compare equal.
  std::memcpy(&bits, &value, sizeof bits);
  AddBytes(&bits, sizeof bits);
}

void WorldHash::AddText(std::string_view text) {
  AddUInt(text.size());
  AddBytes(text.data(), text.size());
}

uint64_t WorldHash::Of(const Engine& engine) {
  WorldHash hash;
  for (const auto& object : engine.objects()) {
    if (!object->scene().simulated()) continue;
    hash.AddText(object->name);
    const unsigned char active = object->activeSelf() ? 1 : 0;
    hash.AddBytes(&active, 1);
    const glm::vec3 position = object->transform().position();
    const glm::quat rotation = object->transform().rotation();
    for (int i = 0; i < 3; ++i) hash.AddFloat(position[i]);
    // Components are taken by name, which keeps their order independent of how glm stores a
    // quaternion.
    hash.AddFloat(rotation.w);
    hash.AddFloat(rotation.x);
    hash.AddFloat(rotation.y);
    hash.AddFloat(rotation.z);
  }
  hash.AddUInt(engine.random.state());
  hash.AddUInt(engine.random.stream());
  return hash.value();
}

std::string WorldHash::Text(uint64_t hash) {
  // The text needs 19 characters: 2 for the prefix, 16 digits and the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, hash);
  return text;
}

}  // namespace sf
