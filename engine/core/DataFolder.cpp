/*
 * Picks the data folder afresh on each call, so a new override or environment value counts from
 * the next call on. Locate only reports the choice, while Path also creates the folder.
 */
#include "engine/core/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace sf::DataFolder {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both give an empty path, which makes Choose try the next
  // source.
  return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path Choose() {
  if (!Override().empty()) return Override();
  if (auto folder = FromEnvironment("STICKFALL_DATA_DIR"); !folder.empty()) return folder;
  if (auto xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / "stickfall";
  if (auto home = FromEnvironment("HOME"); !home.empty()) {
    return home / ".local" / "share" / "stickfall";
  }
  return std::filesystem::current_path() / "stickfall-data";
}

}  // namespace

void SetOverride(std::filesystem::path folder) { Override() = std::move(folder); }

std::filesystem::path Locate() { return Choose(); }

std::filesystem::path Path() {
  const std::filesystem::path folder = Choose();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) {
      // A failure is only logged: the caller still gets the path, and later file access there can
      // fail.
      Log::Error("Cannot create the data folder " + folder.string() + ": " + error.message());
    }
  }
  return folder;
}

}  // namespace sf::DataFolder
