/*
 * Adds the `assets` command with its nested `check`, which loads the content under one folder and
 * prints each problem found. The `assets` callback itself only reports a missing or misspelt
 * nested command. `check` gathers the findings of two checkers, about content and about layout,
 * into one list and turns it into the exit code. The outcome reaches the caller through the shared
 * `result`.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "app/OptionChecks.h"
#include "engine/assets/AssetChecker.h"
#include "engine/assets/ContentLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/framework/GameContent.h"

namespace stickfall {

void AddAssetsCommand(CLI::App& cli, CommandResult& result) {
  CLI::App* command = cli.add_subcommand("assets", "Content files: validate them");
  // A misspelt sub-command is named (main lets the extras through once every sub-command is in).
  command->callback([command, &result] {
    // CLI11 runs a nested command's callback before its parent's, so `ran` being set means a
    // nested command has done the work.
    if (result.ran) return;
    static constexpr const char* names = "check, format or prepare-grid";
    const std::vector<std::string> extras = command->remaining();
    if (!extras.empty()) {
      throw CLI::ValidationError("assets", "unknown sub-command \"" + extras.front() +
                                               "\"; expected " + names);
    }
    throw CLI::ValidationError("assets", std::string("name a sub-command: ") + names);
  });
  AddAssetsFormatCommand(*command, result);
  CLI::App* check = command->add_subcommand(
      "check", "Load every content file under the assets folder and report what is wrong");
  static std::string folder;  // CLI11 writes the option here when it parses, after this returns
  check->add_option("--folder", folder, "The assets folder (default: the game's own)")
      ->check(NonEmpty("a folder"));
  check->callback([&result] {
    result.ran = true;
    // The same registration as the game's start-up, so the check knows every type content names.
    RegisterGameContent();
    sf::Engine engine;
    const std::filesystem::path root =
        folder.empty() ? sf::Resources::Root() : std::filesystem::path(folder);
    // A folder that can't be used ends the check here, so it isn't reported as a folder with zero
    // files and zero problems.
    if (const std::string problem = sf::Resources::FolderProblem(root); !problem.empty()) {
      std::fprintf(stderr, "assets check: %s\n", problem.c_str());
      result.exitCode = 1;
      return;
    }
    std::vector<std::string> problems = sf::AssetChecker::CheckFolder(engine, root);
    for (std::string& problem : sf::ContentLayout::CheckFolder(root)) problems.push_back(problem);
    for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
    std::printf("%zu content files checked in %s, %zu problem%s\n",
                sf::AssetChecker::lastFileCount, root.string().c_str(), problems.size(),
                problems.size() == 1 ? "" : "s");
    // Layout findings count like content ones: a file that loads well but is laid out differently
    // still gives exit code 1.
    result.exitCode = problems.empty() ? 0 : 1;
  });
}

}  // namespace stickfall
