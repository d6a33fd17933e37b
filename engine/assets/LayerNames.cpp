/*
 * Translates layer names to numbers and back, through functions handed in by SetLookup or, when
 * none are set, through a table read from Layers.json. Answers from those functions are returned
 * unchecked, so they must themselves give -1 or an empty string for the unknown.
 */
#include "engine/assets/LayerNames.h"

#include <array>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

namespace sf {
namespace {

struct Lookup {
  std::function<int(std::string_view)> toLayer;
  std::function<std::string(int)> toName;
};

Lookup& Custom() {
  static Lookup lookup;
  return lookup;
}

// Read once per assets folder; the file's problems are the physics module's to report, so a
// broken file quietly leaves only "Default" here.
const std::array<std::string, LayerNames::kCount>& FileNames() {
  static std::filesystem::path readFrom;
  static std::array<std::string, LayerNames::kCount> names;
  const std::filesystem::path file = Resources::Root() / "Layers.json";
  if (file == readFrom) return names;
  readFrom = file;
  for (auto& name : names) name.clear();
  names[0] = "Default";
  std::ifstream in(file);
  if (!in) return names;
  // With exceptions turned off, malformed text parses to a discarded value, which the is_object
  // test below turns away.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object() || !json.contains("layers") || !json["layers"].is_array()) return names;
  const auto& list = json["layers"];
  // The position in the list is the layer number; an entry that is not text leaves its slot as it
  // was.
  for (size_t i = 0; i < list.size() && i < names.size(); ++i) {
    if (list[i].is_string()) names[i] = list[i].get<std::string>();
  }
  return names;
}

}  // namespace

int LayerNames::ToLayer(std::string_view name) {
  if (Custom().toLayer) return Custom().toLayer(name);
  // An empty name would otherwise match the first unnamed slot.
  if (name.empty()) return -1;
  const auto& names = FileNames();
  for (int i = 0; i < kCount; ++i) {
    if (names[i] == name) return i;
  }
  return -1;
}

std::string LayerNames::ToName(int layer) {
  if (Custom().toName) return Custom().toName(layer);
  if (layer < 0 || layer >= kCount) return {};
  return FileNames()[layer];
}

void LayerNames::SetLookup(std::function<int(std::string_view)> toLayer,
                           std::function<std::string(int)> toName) {
  Custom() = {std::move(toLayer), std::move(toName)};
}

void LayerNames::Reset() { Custom() = {}; }

}  // namespace sf
