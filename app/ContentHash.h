#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace stickfall {

// One number for the game's content as it is on disk: a run (a replay, a bug report, `--version`)
// records it so that a later run can tell whether it plays on the same content. Every file under
// the root counts, not only the JSON ones, since fonts and sounds shape a run too; hidden files
// (an editor's swap files) do not. Paths count relative to the root, so the same content hashes
// the same wherever it is checked out.
struct ContentHash {
  uint64_t value = 0;
  size_t fileCount = 0;
  // False when the root could not be read; the value then means nothing.
  bool ok = false;

  // The value as 16 hexadecimal digits.
  std::string Text() const;

  // FNV-1a (64 bits) over each file's relative path, size and bytes, in path order.
  static ContentHash Of(const std::filesystem::path& root);
};

}  // namespace stickfall
