/*
 * Builds a key by drawing characters one at a time from glyphs; a length of zero or less gives an
 * empty string.
 */
#include "game/ui/RandomGenerator.h"

#include "engine/core/Engine.h"

namespace stickfall {

std::string RandomGenerator::GenerateRandomKey(int length) {
  std::string key;
  for (int i = 0; i < length; ++i) {
    key += glyphs[static_cast<size_t>(sf::Engine::Get().random.Range(0, static_cast<int>(glyphs.size())))];
  }
  return key;
}

}  // namespace stickfall
