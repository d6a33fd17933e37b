/*
 * Describes the `autoplay` command and binds its options straight to the fields of the caller's
 * request. Nothing is played here: parsing fills in the request, and the callback marks it as
 * asked for. The request is held by reference, so it must outlive the parse. An option that isn't
 * given leaves its field as the caller set it.
 */
#include <CLI/CLI.hpp>

#include "app/Commands.h"
#include "app/OptionChecks.h"
#include "app/autopilot/AutoplayRequest.h"

namespace stickfall {

void AddAutoplayCommand(CLI::App& cli, AutoplayRequest& request) {
  CLI::App* autoplay = cli.add_subcommand(
      "autoplay",
      "Let the autopilot play from the saved level: headless and as fast as it goes unless "
      "--window; one line per level; exit 0 when every level played was won in the end");
  // The run's own options (--seed, --data-dir, --record...) may follow the sub-command.
  autoplay->fallthrough();
  autoplay->add_option("--levels", request.levels, "Stop once this many levels were won")
      ->check(CLI::Range(1, 1000000));
  // Both checks must pass. A NaN is neither below 0 nor above 1, so comparing with the range's
  // ends is not enough to refuse it.
  autoplay->add_option("--skill", request.skill,
                       "How well it plays, 0 to 1: aim error and reaction time (normal 0.75, low 0.35)")
      ->check(CLI::Range(0.0, 1.0))
      ->check(FiniteNumber("a number from 0 to 1"));
  autoplay->add_flag("--window", request.window, "Play in the window at real speed, to watch");
  autoplay->add_flag("--no-merge", request.noMerge, "Buy and arm the weapon, but never merge");
  autoplay->add_flag("--memory", request.memory,
                     "At every load of the game scene, a line with the live objects and the "
                     "resident memory");
  autoplay->add_option("--csv", request.csvPath, "FILE: one row per level attempt")
      ->check(NonEmpty("a file"));
  autoplay->add_option("--max-tries", request.maxTries,
                       "End the run when one level was lost this many times in a row")
      ->check(CLI::Range(1, 1000000));
  autoplay->callback([&request] { request.requested = true; });
}

}  // namespace stickfall
