/*
 * Works out the assets folder afresh on each call and tests a folder by opening it, reporting file
 * system errors as text.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <system_error>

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
    // A variable that is set but empty counts as unset and falls through to the default.
    if (*fromEnvironment != '\0') return fromEnvironment;
  }
  return STICKFALL_DEFAULT_ASSETS;
}

std::string Resources::FolderProblem(const std::filesystem::path& folder) {
  const std::string named = "the assets folder " + folder.string();
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status)) return named + " does not exist";
  if (!std::filesystem::is_directory(status)) return named + " is not a folder";
  // Opening the listing shows up a folder that exists but may not be read.
  std::filesystem::directory_iterator listing(folder, error);
  if (error) return named + " cannot be read: " + error.message();
  return {};
}

}  // namespace sf
