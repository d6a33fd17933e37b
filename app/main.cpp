// Stickfall: the executable. Reads the command line, sets up the engine and runs the frame loop.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/HeadlessRunner.h"
#include "app/PlaceholderBootScene.h"
#include "app/WindowRunner.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  CLI::App cli{"Stickfall: merge weapons on a 3 by 3 board, then ride out and shoot stickman monsters."};
  bool headless = false;
  bool realTime = false;
  uint64_t frames = 0;
  uint64_t seed = 1;
  std::string dataDir;
  cli.add_flag("--headless", headless, "Run without a window (nothing is drawn)");
  cli.add_option("--frames", frames, "Stop after this many frames (0: run until stopped)");
  cli.add_option("--seed", seed, "Seed of the game's random generator");
  cli.add_option("--data-dir", dataDir, "Folder for the save file and other data");
  cli.add_flag("--real-time", realTime, "Headless: pace frames to the wall clock");
  std::vector<std::string> screenshots;
  cli.add_option("--screenshot", screenshots, "FRAME:FILE.png: write that frame to a PNG (repeatable)")
      ->check([](const std::string& text) {
        stickfall::ScreenshotRequest request;
        return stickfall::ParseScreenshotRequest(text, request) ? std::string()
                                                                : "expected FRAME:FILE.png";
      });
  bool fixedStep = false;
  cli.add_flag("--fixed-step", fixedStep, "Window: count every frame as 1/60 s (same pictures every run)");
  stickfall::CommandResult command;
  stickfall::AddAssetsCommand(cli, command);
  stickfall::AddSaveCommand(cli, command);
  // The data folder must be known before a sub-command's callback runs.
  cli.parse_complete_callback([&dataDir] {
    if (!dataDir.empty()) sf::DataFolder::SetOverride(dataDir);
  });
  CLI11_PARSE(cli, argc, argv);
  if (command.ran) return command.exitCode;

  sf::Engine engine;
  engine.random.Seed(seed);
  stickfall::RegisterPlaceholderScenes(engine.scenes);
  engine.scenes.LoadScene(0);
  engine.Step(0);  // the first frame makes the boot scene

  if (!headless) {
    stickfall::WindowRunOptions options;
    options.frames = frames;
    options.fixedFrameSeconds = fixedStep ? 1.0 / 60.0 : 0.0;
    for (const std::string& text : screenshots) {
      stickfall::ScreenshotRequest request;
      stickfall::ParseScreenshotRequest(text, request);
      options.screenshots.push_back(request);
    }
    return stickfall::RunInWindow(engine, options);
  }
  stickfall::HeadlessOptions options;
  options.frames = frames;
  options.realTime = realTime;
  stickfall::RunHeadless(engine, options);
  return 0;
}
