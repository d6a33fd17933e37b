/*
 * Builds a layer mask by looking names up in the shared layer table; an empty name counts as
 * unknown, and an empty list gives zero.
 */
#include "engine/physics/LayerMask.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"

namespace sf {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) {
    const int layer = Layers::NameToLayer(name);
    if (layer < 0) {
      Log::Warning("LayerMask: no layer is named \"" + std::string(name) + "\"");
      continue;
    }
    mask.value |= 1u << layer;
  }
  return mask;
}

}  // namespace sf
