#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sf {

// The 32 physics layers, named in assets/Layers.json, and which layer pairs never collide in the
// simulation. Read once on first use; queries and trigger contacts consult the same table.
class Layers {
 public:
  static constexpr int kCount = 32;

  // The layer's number, or -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // The layer's name; empty for an unnamed or out-of-range layer.
  static const std::string& LayerToName(int layer);
  // The layers that bodies and triggers on `layer` meet.
  static uint32_t CollisionMask(int layer);
  static bool Collides(int a, int b);

  // Replaces the table with a file's content. Bad content is logged with what to fix and leaves
  // the built-in table ("Default" on layer 0, every pair colliding); false then.
  static bool Load(const std::filesystem::path& file);
  static bool LoadText(std::string_view text, std::string_view source);

 private:
  struct Table {
    std::array<std::string, kCount> names;
    std::array<uint32_t, kCount> masks;
  };
  static Table& Current();
  static void Reset(Table& table);
};

}  // namespace sf
