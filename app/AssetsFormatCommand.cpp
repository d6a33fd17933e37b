/*
 * Adds `assets format`, which rewrites content files or, with `--check`, only lists those that
 * would change. The options live in static variables that the callback reads after parsing. Each
 * target is expanded to its files, each file is formatted on its own, and three counters feed the
 * closing line and the exit code. One bad file or target does not stop the rest.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/OptionChecks.h"
#include "engine/assets/ContentLayout.h"
#include "engine/core/Resources.h"

namespace stickfall {

void AddAssetsFormatCommand(CLI::App& assets, CommandResult& result) {
  CLI::App* format = assets.add_subcommand(
      "format", "Rewrite content files in the canonical layout (docs/CONTENT.md, Layout)");
  // CLI11 writes the options here when it parses, after this returns.
  static std::string folder;
  static std::vector<std::string> files;
  static bool checkOnly = false;
  format->add_option("--folder", folder, "The folder to format (default: the game's assets)")
      ->check(NonEmpty("a folder"));
  format->add_option("files", files, "Only these files (or folders)");
  format->add_flag("--check", checkOnly, "Change nothing; list the files that would change");
  format->callback([&result] {
    result.ran = true;
    std::vector<std::filesystem::path> targets;
    // Named files win over `--folder`, which is then not looked at.
    if (files.empty()) {
      targets.push_back(folder.empty() ? sf::Resources::Root() : std::filesystem::path(folder));
    } else {
      for (const std::string& file : files) targets.emplace_back(file);
    }
    size_t looked = 0;
    size_t changed = 0;
    size_t failed = 0;
    for (const std::filesystem::path& target : targets) {
      std::error_code error;
      // The overload with an error code doesn't throw: a path that can't be examined is counted as
      // failed like a missing one, and the loop goes on.
      if (!std::filesystem::exists(target, error)) {
        std::printf("%s: no such file or folder\n", target.string().c_str());
        ++failed;
        continue;
      }
      for (const std::filesystem::path& file : sf::ContentLayout::FilesUnder(target)) {
        ++looked;
        std::string problem;
        // `Changed` has two meanings: the file was rewritten, or under `--check` it would be. Only
        // the second is listed by name.
        switch (sf::ContentLayout::FormatFile(file, checkOnly, problem)) {
          case sf::ContentLayout::Outcome::Unchanged:
            break;
          case sf::ContentLayout::Outcome::Changed:
            ++changed;
            if (checkOnly) std::printf("%s: not in the canonical layout\n", file.string().c_str());
            break;
          case sf::ContentLayout::Outcome::Failed:
            ++failed;
            std::printf("%s: %s (left as it was)\n", file.string().c_str(), problem.c_str());
            break;
        }
      }
    }
    const std::string failures =
        failed > 0 ? ", " + std::to_string(failed) + " could not be formatted" : "";
    std::printf("%zu of %zu content files %s%s\n", changed, looked,
                checkOnly ? "would change" : "changed", failures.c_str());
    // With 3 files changed and none failed, `--check` exits 1 and a plain run exits 0. A failure
    // gives 1 in both.
    result.exitCode = failed > 0 || (checkOnly && changed > 0) ? 1 : 0;
  });
}

}  // namespace stickfall
