#include "engine/core/Resources.h"

#include <cstdlib>

namespace sf {
namespace {

std::filesystem::path& RootOverride() {
  static std::filesystem::path root;
  return root;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootOverride() = std::move(root); }

std::filesystem::path Resources::Root() {
  if (!RootOverride().empty()) return RootOverride();
  if (const char* fromEnvironment = std::getenv("STICKFALL_ASSETS")) {
    if (*fromEnvironment != '\0') return fromEnvironment;
  }
  return STICKFALL_DEFAULT_ASSETS;
}

}  // namespace sf
