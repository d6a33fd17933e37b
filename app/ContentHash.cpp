/*
 * Reduces a content folder to one 64-bit number and a count of files. The tree is first listed as
 * relative paths and sorted, since directory order varies, and then each file's path, size and
 * bytes are mixed into a running hash. The result is marked `ok` only at the very end, so an early
 * return after a failure leaves it false.
 */
#include "app/ContentHash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace stickfall {
namespace {

constexpr uint64_t kOffset = 1469598103934665603ULL;
constexpr uint64_t kPrime = 1099511628211ULL;

// The byte is folded in before the multiplication, so the result depends on the order of the bytes
// as well as their values.
void Mix(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kPrime;
}

// Looks at every part of the path, so an ordinary file inside a hidden folder is left out as well.
bool Hidden(const std::filesystem::path& relative) {
  for (const auto& part : relative) {
    if (part.string().starts_with('.')) return true;
  }
  return false;
}

}  // namespace

std::string ContentHash::Text() const {
  // Sixteen digits and the terminating zero.
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
  return text;
}

ContentHash ContentHash::Of(const std::filesystem::path& root) {
  ContentHash result;
  std::vector<std::string> files;  // relative, with '/' separators, sorted: the same on every machine
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::filesystem::path relative = std::filesystem::relative(it->path(), root);
    if (it->is_regular_file() && !Hidden(relative)) files.push_back(relative.generic_string());
  }
  // An error while opening or walking the tree gives no hash at all, not one over the files found
  // so far. An empty folder is no error: it ends with `ok` true and a count of 0.
  if (error) return result;
  std::sort(files.begin(), files.end());

  uint64_t hash = kOffset;
  std::vector<char> bytes;
  for (const std::string& name : files) {
    std::ifstream in(root / name, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open()) return result;
    // The path's end and the size keep ("a", "bc") apart from ("ab", "c").
    Mix(hash, name.data(), name.size() + 1);
    const uint64_t size = bytes.size();
    Mix(hash, &size, sizeof(size));
    Mix(hash, bytes.data(), bytes.size());
  }
  result.value = hash;
  result.fileCount = files.size();
  result.ok = true;
  return result;
}

}  // namespace stickfall
