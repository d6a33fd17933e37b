/*
 * Declares the monkey sub-command and ties its option to the caller's request; it only records
 * what was asked for and does not start the run.
 */
#include <CLI/CLI.hpp>

#include "app/Commands.h"
#include "app/OptionChecks.h"
#include "app/monkey/MonkeyRequest.h"

namespace stickfall {

void AddMonkeyCommand(CLI::App& cli, MonkeyRequest& request) {
  CLI::App* monkey = cli.add_subcommand(
      "monkey",
      "Random taps, drags, holds and keys over every screen, headless, checking the board, the "
      "record, the save file and the log after every frame; stops at the first failure (exit 1) "
      "or after --frames / --minutes; with --replay, only checks the replayed run");
  // The run's own options (--frames, --seed, --data-dir, --record...) may follow the sub-command.
  monkey->fallthrough();
  monkey->add_option("--minutes", request.minutes, "Stop once this many minutes of wall time have passed")
      ->check(CLI::Range(0.0, 1e6))
      ->check(FiniteNumber("a number of minutes from 0"));
  // Runs during parsing, and only if the sub-command was given; the request is held by reference,
  // so it must outlive the parse.
  monkey->callback([&request] { request.requested = true; });
}

}  // namespace stickfall
