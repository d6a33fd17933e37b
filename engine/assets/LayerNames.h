#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sf {

// Layer names for content files (an object's "layer", layer-mask fields). By default read from
// the "layers" list of <assets>/Layers.json, the same file the physics module reads; a module
// that owns the table can hand its own lookup in instead, so this module does not depend on it.
class LayerNames {
 public:
  static constexpr int kCount = 32;

  // The layer's number, or -1 for a name no layer has.
  static int ToLayer(std::string_view name);
  // The layer's name; empty when the layer has none.
  static std::string ToName(int layer);

  static void SetLookup(std::function<int(std::string_view)> toLayer,
                        std::function<std::string(int)> toName);
  // Back to reading Layers.json (again, on next use).
  static void Reset();
};

}  // namespace sf
