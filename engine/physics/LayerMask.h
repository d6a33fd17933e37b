#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace sf {

// A set of physics layers: bit n selects layer n.
struct LayerMask {
  uint32_t value = 0;

  // The mask of the named layers; an unknown name is logged and left out.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  static constexpr LayerMask Everything() { return LayerMask{0xFFFFFFFFu}; }
  static constexpr LayerMask Of(int layer) {
    return LayerMask{layer >= 0 && layer < 32 ? 1u << layer : 0u};
  }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
  }
  bool operator==(const LayerMask&) const = default;
};

}  // namespace sf
