#include <CLI/CLI.hpp>

#include "app/Commands.h"

namespace stickfall {

void AddSaveCommand(CLI::App& cli, CommandResult& result) {
  CLI::App* command = cli.add_subcommand("save", "Not built yet");
  command->callback([&result] {
    result.ran = true;
    result.exitCode = 2;
  });
}

}  // namespace stickfall
