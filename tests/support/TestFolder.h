#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace sf::test {

// A new, empty folder for the running test under the temporary folder, named by `kind`, the
// process and the test, so that tests run side by side (ctest -j, several worktrees) never share
// one. What an earlier run of the same name left is removed first.
inline std::filesystem::path NewTestFolder(std::string_view kind) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("stickfall-" + std::string(kind) + "-" + std::to_string(::getpid()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace sf::test
