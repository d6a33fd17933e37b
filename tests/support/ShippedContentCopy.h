#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Resources.h"

namespace stickfall::test {

// The shipped content copied into a scratch folder and used as the content root while this
// lives, so a test can edit its files as a designer would. Made before the game session that
// reads it, gone after it.
struct ShippedContentCopy {
  explicit ShippedContentCopy(const std::string& name)
      : folder(std::filesystem::temp_directory_path() /
               ("stickfall_" + name + "_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(sf::Resources::Root(), folder / "assets",
                          std::filesystem::copy_options::recursive);
    sf::Resources::SetRoot(folder / "assets");
  }
  ~ShippedContentCopy() {
    sf::Resources::SetRoot({});
    std::filesystem::remove_all(folder);
  }
  ShippedContentCopy(const ShippedContentCopy&) = delete;
  ShippedContentCopy& operator=(const ShippedContentCopy&) = delete;

  const std::filesystem::path folder;  // the copy is its "assets" folder
};

}  // namespace stickfall::test
