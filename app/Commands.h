#pragma once

namespace CLI {
class App;
}

// Sub-commands of the executable. Each adds itself to the command line; when one runs, it sets
// `exitCode` and main returns it instead of starting the game.
namespace stickfall {

struct AutoplayRequest;
struct MonkeyRequest;

struct CommandResult {
  bool ran = false;
  int exitCode = 0;
};

// `stickfall assets check`: validates every content file (app/AssetsCommand.cpp).
void AddAssetsCommand(CLI::App& cli, CommandResult& result);
// `stickfall assets format`: rewrites content files in the canonical layout; added under the
// `assets` command (app/AssetsFormatCommand.cpp).
void AddAssetsFormatCommand(CLI::App& assets, CommandResult& result);
// `stickfall assets prepare-grid`: lays out the merge board's cells in its template; added under
// the `assets` command (app/PrepareGridCommand.cpp).
void AddPrepareGridCommand(CLI::App& assets, CommandResult& result);
// `stickfall balance`: the autopilot over many seeds, its CSV, summary and charts
// (app/BalanceCommand.cpp).
void AddBalanceCommand(CLI::App& cli, CommandResult& result);
// `stickfall save show|check|set|reset`: the save-record inspector (app/SaveCommand.cpp).
void AddSaveCommand(CLI::App& cli, CommandResult& result);
// `stickfall autoplay`: only fills in the request; main then runs the game with the autopilot
// (app/AutoplayCommand.cpp).
void AddAutoplayCommand(CLI::App& cli, AutoplayRequest& request);
// `stickfall monkey`: only fills in the request; main then runs the game headless with random
// input and the checks after every frame (app/MonkeyCommand.cpp, app/monkey/).
void AddMonkeyCommand(CLI::App& cli, MonkeyRequest& request);

}  // namespace stickfall
