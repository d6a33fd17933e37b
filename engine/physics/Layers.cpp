/*
 * Keeps one process-wide table of layer names and collision masks, which starts as the built-in
 * layers and is filled from JSON on first use. Lookups reach it through Current, which triggers
 * that first load. A load resets the shared table, checks the text into a separate copy and
 * assigns the copy only once everything has passed, so a half-read file never shows.
 */
#include "engine/physics/Layers.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sf {
namespace {

bool Fail(std::string_view source, std::string_view where, std::string_view expected) {
  Log::Error(std::string(source) + ": " + std::string(where) + ": expected " +
             std::string(expected) + "; using the built-in layers");
  return false;
}

}  // namespace

// The initialiser only resets the table; the file is loaded afterwards because Load calls back
// into Current, and re-entering a static's own initialiser is undefined behaviour. If Load is the
// first use, Layers.json is read first and then replaced.
Layers::Table& Layers::Current() {
  static Table table = [] {
    Table made;
    Reset(made);
    return made;
  }();
  static bool loaded = false;
  if (!loaded) {
    loaded = true;  // before loading: Load itself reads the table
    Load(Resources::Root() / "Layers.json");
  }
  return table;
}

void Layers::Reset(Table& table) {
  for (auto& name : table.names) name.clear();
  table.names[0] = "Default";
  table.masks.fill(0xFFFFFFFFu);
}

int Layers::NameToLayer(std::string_view name) {
  // Unused layers have empty names, so without this an empty name would match the first of them.
  if (name.empty()) return -1;
  const Table& table = Current();
  for (int i = 0; i < kCount; ++i) {
    if (table.names[i] == name) return i;
  }
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return Current().names[layer];
}

uint32_t Layers::CollisionMask(int layer) {
  if (layer < 0 || layer >= kCount) return 0;
  return Current().masks[layer];
}

bool Layers::Collides(int a, int b) {
  // Checks b before the shift, which is undefined from 32 up; CollisionMask covers a by returning
  // 0.
  return b >= 0 && b < kCount && (CollisionMask(a) & (1u << b)) != 0;
}

bool Layers::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Error("Layers: cannot read " + file.string() + "; using the built-in layers");
    Reset(Current());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), file.string());
}

bool Layers::LoadText(std::string_view text, std::string_view source) {
  Table& current = Current();
  // Resetting first means each failure return below leaves the built-in layers in place.
  Reset(current);
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    return Fail(source, "/", "well-formed JSON, its numbers within a double's range");
  }
  if (!root.is_object()) return Fail(source, "/", "a JSON object");
  const auto names = root.find("layers");
  if (names == root.end() || !names->is_array() || names->size() != kCount) {
    return Fail(source, "/layers", "an array of 32 layer names (\"\" for an unused layer)");
  }
  Table loaded;
  Reset(loaded);
  for (int i = 0; i < kCount; ++i) {
    const auto& name = (*names)[i];
    const std::string where = "/layers/" + std::to_string(i);
    if (!name.is_string()) return Fail(source, where, "a string");
    loaded.names[i] = name.get<std::string>();
    for (int j = 0; j < i; ++j) {
      if (!loaded.names[i].empty() && loaded.names[j] == loaded.names[i]) {
        return Fail(source, where, "a name no other layer has");
      }
    }
  }
  if (loaded.names[0] != "Default") return Fail(source, "/layers/0", "\"Default\"");
  const auto ignored = root.find("ignoreCollisions");
  if (ignored != root.end()) {
    if (!ignored->is_array()) return Fail(source, "/ignoreCollisions", "an array of name pairs");
    for (size_t i = 0; i < ignored->size(); ++i) {
      const auto& pair = (*ignored)[i];
      const std::string where = "/ignoreCollisions/" + std::to_string(i);
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        return Fail(source, where, "a pair of layer names");
      }
      int ends[2] = {-1, -1};
      for (int e = 0; e < 2; ++e) {
        const std::string name = pair[e].get<std::string>();
        // An empty name skips the search, so its end stays -1 and is rejected instead of matching
        // an unused layer.
        for (int l = 0; l < kCount && !name.empty(); ++l) {
          if (loaded.names[l] == name) ends[e] = l;
        }
        if (ends[e] < 0) return Fail(source, where, "names of layers listed in /layers");
      }
      // Clears both directions so Collides gives the same answer either way round: ignoring 3 and
      // 5 leaves masks[3] at 0xFFFFFFDF and masks[5] at 0xFFFFFFF7. Naming one layer twice makes
      // it ignore itself.
      loaded.masks[ends[0]] &= ~(1u << ends[1]);
      loaded.masks[ends[1]] &= ~(1u << ends[0]);
    }
  }
  current = loaded;
  return true;
}

}  // namespace sf
