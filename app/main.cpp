// Stickfall: the executable. Reads the command line, sets up the engine and runs the frame loop.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/ContentHash.h"
#include "app/DemoScene.h"
#include "app/HeadlessRunner.h"
#include "app/InputScript.h"
#include "app/autopilot/Autopilot.h"
#include "app/window/DisplayCheck.h"
#include "app/window/WindowRunner.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/DeviceProfile.h"
#include "game/framework/GameSession.h"

namespace {

// CLI11 reads "-3" as an unsigned number by wrapping it round, and a number past 64 bits as the
// largest one; only digits that fit are taken.
CLI::Validator WholeNumber(const std::string& what) {
  return CLI::Validator(
      [what](const std::string& text) {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        return !text.empty() && text.front() != '-' && error == std::errc() && stop == end
                   ? std::string()
                   : "expected " + what + " from 0 to 18446744073709551615";
      },
      "");
}

// Thrown out of the command-line parse when there is no content to play or check.
struct NoAssetsFolder {
  std::string message;
};

// Every command reads the assets folder, except an assets command given its own with --folder.
bool NamesItsOwnFolder(CLI::App& cli) {
  CLI::App* assets = cli.get_subcommand("assets");
  if (assets->count() == 0) return false;
  for (const char* name : {"check", "format"}) {
    CLI::App* command = assets->get_subcommand(name);
    if (command->count() > 0 && command->get_option("--folder")->count() > 0) return true;
  }
  return false;
}

void RequireAssetsFolder(CLI::App& cli) {
  if (NamesItsOwnFolder(cli)) return;
  std::string problem = sf::Resources::FolderProblem(sf::Resources::Root());
  if (problem.empty()) return;
  const char* fromEnvironment = std::getenv("STICKFALL_ASSETS");
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') problem += " (set by STICKFALL_ASSETS)";
  throw NoAssetsFolder{"stickfall: " + problem};
}

std::string VersionText() {
  const stickfall::ContentHash content = stickfall::ContentHash::Of(sf::Resources::Root());
  return std::string("stickfall ") + STICKFALL_VERSION + "\ncontent " +
         (content.ok ? content.Text() + " (" + std::to_string(content.fileCount) + " files in " +
                           sf::Resources::Root().string() + ")"
                     : "unreadable: " + sf::Resources::Root().string());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Stickfall: merge weapons on a 3 by 3 board, then ride out and shoot stickman monsters."};
  bool headless = false;
  bool realTime = false;
  uint64_t frames = 0;
  uint64_t seed = 1;
  std::string dataDir;
  CLI::Option* headlessFlag =
      cli.add_flag("--headless", headless, "Run without a window (nothing is drawn)");
  cli.set_version_flag("--version", VersionText, "Print the version and the content hash");
  cli.add_option("--frames", frames, "Stop after this many frames (0: run until stopped)")
      ->check(WholeNumber("a frame count"));
  // A seed is any 64-bit pattern, but "-3" would silently mean 18446744073709551613: refused.
  cli.add_option("--seed", seed, "Seed of the game's random generator (0 or more)")
      ->check(WholeNumber("a seed"));
  cli.add_option("--data-dir", dataDir, "Folder for the save file and other data");
  cli.add_flag("--real-time", realTime, "Headless: pace frames to the wall clock");
  std::vector<std::string> screenshots;
  cli.add_option("--screenshot", screenshots, "FRAME:FILE.png: write that frame to a PNG (repeatable)")
      ->check([](const std::string& text) {
        stickfall::ScreenshotRequest request;
        return stickfall::ParseScreenshotRequest(text, request) ? std::string()
                                                                : "expected FRAME:FILE.png";
      })
      ->excludes(headlessFlag);  // nothing is drawn headless, so there would be no picture
  bool fixedStep = false;
  cli.add_flag("--fixed-step", fixedStep, "Window: count every frame as 1/60 s (same pictures every run)");
  std::string sceneName;
  cli.add_option("--scene", sceneName, "Start in another scene: demo (everything the renderer draws)")
      ->check(CLI::IsMember({std::string(stickfall::DemoScene::kName)}));
  std::string deviceName;
  std::string deviceNames;
  for (const sf::DeviceProfile& profile : sf::DeviceProfile::All()) {
    deviceNames += (deviceNames.empty() ? "" : ", ") + std::string(profile.name);
  }
  cli.add_option("--device", deviceName, "Play on a phone's screen: " + deviceNames)
      ->check([](const std::string& name) {
        return sf::DeviceProfile::Find(name) != nullptr ? std::string() : "unknown device " + name;
      });
  bool watchContent = false;
  cli.add_flag("--watch-content", watchContent,
               "Reload content files edited while the game runs (development)");
  std::string inputFile;
  cli.add_option("--input", inputFile,
                 "FILE: play the pointer actions of FILE by frame number (see the README)");
  stickfall::CommandResult command;
  stickfall::AddAssetsCommand(cli, command);
  stickfall::AddPrepareGridCommand(*cli.get_subcommand("assets"), command);
  stickfall::AddSaveCommand(cli, command);
  stickfall::AddBalanceCommand(cli, command);
  stickfall::AutoplayRequest autoplay;
  stickfall::AddAutoplayCommand(cli, autoplay);
  // The data folder must be known before a sub-command's callback runs, and a missing assets
  // folder must stop every command before it runs (help and --version come before this).
  cli.parse_complete_callback([&cli, &dataDir] {
    if (!dataDir.empty()) sf::DataFolder::SetOverride(dataDir);
    RequireAssetsFolder(cli);
  });
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return cli.exit(error);
  } catch (const NoAssetsFolder& error) {
    std::fprintf(stderr, "%s\n", error.message.c_str());
    return 1;
  }
  if (command.ran) return command.exitCode;
  // The autopilot's lines, not the game's chatter; warnings and errors still show.
  if (autoplay.requested) sf::Log::SetConsoleLevel(sf::LogLevel::Warning);
  stickfall::InputScript inputScript;
  if (!inputFile.empty() && !inputScript.Load(inputFile)) {
    std::fprintf(stderr, "--input %s\n", inputScript.error().c_str());
    return 1;
  }

  sf::Engine engine;
  engine.random.Seed(seed);
  stickfall::GameSessionOptions sessionOptions;
  sessionOptions.device = deviceName;
  sessionOptions.watchContent = watchContent;
  stickfall::GameSession session(engine, sessionOptions);
  const sf::DeviceProfile* device = sf::DeviceProfile::Find(deviceName);
  if (sceneName.empty()) {
    // The game: the boot scene, then the game scene once loading is done.
    if (!session.Start()) return 1;
  } else {
    stickfall::DemoScene::Register(engine.scenes);
    engine.scenes.LoadScene(stickfall::DemoScene::kBuildIndex);
    engine.Step(0);  // the first frame makes the scene
  }

  // The script's frame 0 is the runner's first frame, as for --screenshot.
  sf::ScriptedInput scriptedInput;
  inputScript.AddTo(scriptedInput, engine.time.frameCount());
  session.input.AddSource(scriptedInput);

  if (autoplay.requested && !autoplay.window) headless = true;
  // With no display and nothing else to play, the game plays itself a few levels.
  const bool playsItself = !autoplay.requested && inputFile.empty() && sceneName.empty();
  if (!headless) {
    const stickfall::DisplayCheck display =
        stickfall::DisplayCheck::Run(!screenshots.empty(), playsItself);
    if (!display.message.empty()) std::fprintf(stderr, "%s\n", display.message.c_str());
    if (display.outcome == stickfall::DisplayCheck::Outcome::Headless) {
      headless = true;
      realTime = !playsItself;  // a script plays as a player would, second for second
      if (playsItself) {
        autoplay.requested = true;
        autoplay.levels = 3;
      }
    }
  }
  std::optional<stickfall::Autopilot> autopilot;
  if (autoplay.requested) {
    autoplay.seed = seed;
    std::string error;
    if (!autopilot.emplace(engine, autoplay).Prepare(error)) {
      std::fprintf(stderr, "autoplay: %s\n", error.c_str());
      return 1;
    }
    session.input.AddSource(*autopilot);
  }
  if (!headless) {
    stickfall::WindowRunOptions options;
    options.frames = frames;
    options.fixedFrameSeconds = fixedStep ? 1.0 / 60.0 : 0.0;
    options.device = device;
    for (const std::string& text : screenshots) {
      stickfall::ScreenshotRequest request;
      stickfall::ParseScreenshotRequest(text, request);
      options.screenshots.push_back(request);
    }
    const int exitCode = stickfall::RunInWindow(engine, options);
    session.input.RemoveSource(scriptedInput);
    if (autopilot) session.input.RemoveSource(*autopilot);
    return exitCode != 0 ? exitCode : autopilot ? autopilot->exitCode() : 0;
  }
  stickfall::HeadlessOptions options;
  options.frames = frames;
  options.realTime = realTime;
  stickfall::RunHeadless(engine, options);
  session.input.RemoveSource(scriptedInput);
  if (autopilot) session.input.RemoveSource(*autopilot);
  return autopilot ? autopilot->exitCode() : 0;
}
