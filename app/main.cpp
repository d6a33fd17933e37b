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
#include "app/OptionChecks.h"
#include "app/autopilot/Autopilot.h"
#include "app/monkey/Monkey.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"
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
  CLI::Option* framesOption =
      cli.add_option("--frames", frames, "Stop after this many frames (0: run until stopped)")
          ->check(WholeNumber("a frame count"));
  // A seed is any 64-bit pattern, but "-3" would silently mean 18446744073709551613: refused.
  CLI::Option* seedOption =
      cli.add_option("--seed", seed, "Seed of the game's random generator (0 or more)")
          ->check(WholeNumber("a seed"));
  CLI::Option* dataDirOption =
      cli.add_option("--data-dir", dataDir, "Folder for the save file and other data")
          ->check(stickfall::NonEmpty("a folder"));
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
  CLI::Option* sceneOption = cli.add_option("--scene", sceneName, "Start in another scene: demo (everything the renderer draws)")
      ->check(CLI::IsMember({std::string(stickfall::DemoScene::kName)}));
  std::string deviceName;
  std::string deviceNames;
  for (const sf::DeviceProfile& profile : sf::DeviceProfile::All()) {
    deviceNames += (deviceNames.empty() ? "" : ", ") + std::string(profile.name);
  }
  CLI::Option* deviceOption =
      cli.add_option("--device", deviceName, "Play on a phone's screen: " + deviceNames)
      ->check([](const std::string& name) {
        return sf::DeviceProfile::Find(name) != nullptr ? std::string() : "unknown device " + name;
      });
  int windowFraction = 0;
  cli.add_option("--window-fraction", windowFraction,
                     "N: with a phone's screen (--device, autoplay), open the window at exactly 1/N "
                     "of it, whatever the desktop's size (pictures of its own shape)")
          ->check(CLI::Range(1, 8))
          ->excludes(headlessFlag);
  bool watchContent = false;
  CLI::Option* watchFlag = cli.add_flag("--watch-content", watchContent,
                                        "Reload content files edited while the game runs (development)");
  bool openInspector = false;
  CLI::Option* inspectorFlag =
      cli.add_flag("--inspector", openInspector,
                   "Window: open the inspector (F1) at start and reload content saved from it")
          ->excludes(headlessFlag);
  std::string inspectPath;
  CLI::Option* inspectOption =
      cli.add_option("--inspect", inspectPath,
                     "PATH: as --inspector, with the object at PATH selected once it exists")
          ->check(stickfall::NonEmpty("an object's path"))
          ->excludes(headlessFlag);
  std::string inputFile;
  CLI::Option* inputOption =
      cli.add_option("--input", inputFile,
                     "FILE: play the pointer actions of FILE by frame number (see the README)")
          ->check(stickfall::NonEmpty("a file"));
  // A recording needs the same content all through, and the game (not the demo scene).
  std::string recordFile;
  CLI::Option* recordOption =
      cli.add_option("--record", recordFile,
                     "FILE: write this run down (seed, content, save, every input) to replay it")
          ->check(stickfall::NonEmpty("a file"))
          ->excludes(watchFlag)
          ->excludes(inspectorFlag)
          ->excludes(inspectOption)
          ->excludes(sceneOption);
  // What a replay plays with comes from its file, and its data folder is a scratch one.
  std::string replayFile;
  CLI::Option* replayOption = cli.add_option("--replay", replayFile,
                 "FILE: play a recorded run again and say whether it ends in the same world")
      ->check(stickfall::NonEmpty("a file"))
      ->excludes(recordOption)
      ->excludes(inputOption)
      ->excludes(seedOption)
      ->excludes(framesOption)
      ->excludes(deviceOption)
      ->excludes(dataDirOption)
      ->excludes(sceneOption)
      ->excludes(watchFlag)
      ->excludes(inspectorFlag)
      ->excludes(inspectOption);
  // Debugging a replay that differs: every frame's world hash, to diff two replays' traces.
  std::string traceFile;
  CLI::Option* traceOption =
      cli.add_option("--trace", traceFile,
                     "FILE: with --replay, write the world hash at every frame's start to FILE")
          ->check(stickfall::NonEmpty("a file"))
          ->needs(replayOption);
  std::optional<uint64_t> traceObjectsAt;
  cli.add_option("--trace-objects", traceObjectsAt,
                 "FRAME: with --trace, also write every object's placement at that frame")
      ->check(WholeNumber("a frame number"))
      ->needs(traceOption);
  stickfall::CommandResult command;
  stickfall::AddAssetsCommand(cli, command);
  stickfall::AddPrepareGridCommand(*cli.get_subcommand("assets"), command);
  // Last, so its sub-commands do not inherit it: a misspelt one is named by the command.
  cli.get_subcommand("assets")->allow_extras();
  stickfall::AddSaveCommand(cli, command);
  stickfall::AddBalanceCommand(cli, command);
  stickfall::AutoplayRequest autoplay;
  stickfall::AddAutoplayCommand(cli, autoplay);
  stickfall::MonkeyRequest monkeyRequest;
  stickfall::AddMonkeyCommand(cli, monkeyRequest);
  // A replay plays the recorded input alone (the monkey then only checks it).
  cli.get_subcommand("autoplay")->excludes(replayOption);
  // The monkey plays headless on the game: nothing to draw, no other scene, one player at a time.
  CLI::App* monkeyCommand = cli.get_subcommand("monkey");
  monkeyCommand->excludes(cli.get_subcommand("autoplay"));
  for (const char* name : {"--screenshot", "--window-fraction", "--scene", "--inspector", "--inspect",
                           "--watch-content", "--real-time"}) {
    monkeyCommand->excludes(cli.get_option(name));
  }
  // The data folder must be known before a sub-command's callback runs, and a missing assets
  // folder must stop every command before it runs (help and --version come before this).
  cli.parse_complete_callback([&cli, &dataDir, monkeyCommand, replayOption] {
    // The monkey presses the development panel's reset, which writes a new record: on the
    // player's own data folder it would wipe their progress. A replay plays in a scratch folder.
    if (monkeyCommand->parsed() && dataDir.empty() && replayOption->count() == 0) {
      throw CLI::ValidationError("monkey", "needs --data-dir: it resets and overwrites the save in its data folder");
    }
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
  if (autoplay.requested || monkeyRequest.requested) sf::Log::SetConsoleLevel(sf::LogLevel::Warning);
  stickfall::InputScript inputScript;
  if (!inputFile.empty() && !inputScript.Load(inputFile)) {
    std::fprintf(stderr, "--input %s\n", inputScript.error().c_str());
    return 1;
  }
  // Before the engine: a replay plays on the recording's seed and save, in a scratch data folder.
  stickfall::ReplayPlayer replay;
  const bool replaying = !replayFile.empty();
  if (replaying) {
    std::string message;
    if (!replay.Load(replayFile)) {
      std::fprintf(stderr, "--replay %s\n", replay.error().c_str());
      return 1;
    }
    if (!replay.SameContent(message)) {
      std::fprintf(stderr, "%s\n", message.c_str());
      return 1;
    }
    if (!traceFile.empty() && !replay.Trace(traceFile, traceObjectsAt)) {
      std::fprintf(stderr, "--trace: %s\n", replay.error().c_str());
      return 1;
    }
    if (!replay.PrepareDataFolder()) {
      std::fprintf(stderr, "--replay: %s\n", replay.error().c_str());
      return 1;
    }
    seed = replay.file().seed;
    frames = replay.file().frames;
  }

  if (!inspectPath.empty()) openInspector = true;
  sf::Engine engine;
  engine.random.Seed(seed);
  // Before the session, so that its checks see every line the game logs from the boot on.
  std::optional<stickfall::Monkey> monkey;
  if (monkeyRequest.requested) {
    monkeyRequest.seed = seed;
    monkeyRequest.checkOnly = replaying;
    monkey.emplace(engine, monkeyRequest);
    headless = true;
  }
  stickfall::GameSessionOptions sessionOptions;
  sessionOptions.device = deviceName;
  // Saving from the inspector reloads through the content watcher, as a hand edit does.
  sessionOptions.watchContent = watchContent || openInspector;
  stickfall::GameSession session(engine, sessionOptions);
  const sf::DeviceProfile* device = sf::DeviceProfile::Find(deviceName);
  if (replaying) {
    const stickfall::ReplayFile::Screen& boot = replay.file().screen;
    session.screen.SetSize(boot.width, boot.height, boot.safeArea);
    device = &replay.WindowProfile();
  }
  // The autopilot plays on the headless phone's screen wherever it plays (the window shows it
  // scaled): it aims and drags in screen pixels, so on the window's own smaller screen it would
  // play another game than headless on the same seed.
  if (autoplay.requested && device == nullptr) device = &sf::DeviceProfile::Default();
  // A recording in the window keeps the screen the window opens with (405 by 720 unless
  // --device), so resizing the window scales the picture instead of changing the game.
  const sf::DeviceProfile windowScreen{"window", 405, 720, {0, 0, 405, 720}, "the window"};
  stickfall::ReplayRecorder recorder;
  if (!recordFile.empty()) {
    if (device == nullptr) device = &windowScreen;
    if (!recorder.Begin(recordFile, seed, 1.0 / 60.0, session.screen)) {
      std::fprintf(stderr, "--record: %s\n", recorder.error().c_str());
      return 1;
    }
  }
  if (windowFraction > 0 && (device == nullptr || device->width % windowFraction != 0 ||
                             device->height % windowFraction != 0)) {
    std::fprintf(stderr, "--window-fraction %d: %s\n", windowFraction,
                 device == nullptr ? "needs a phone's screen (--device or autoplay)"
                                   : ("does not divide " + std::to_string(device->width) + "x" +
                                      std::to_string(device->height) + " evenly").c_str());
    return 1;
  }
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

  // Headless autoplay draws the screenshots asked of it offscreen, at fixed frames, so that they
  // show the game it plays headless.
  const bool drawsOffscreen = autoplay.requested && !autoplay.window && !screenshots.empty();
  if (drawsOffscreen) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  } else if (autoplay.requested && !autoplay.window) {
    headless = true;
  }
  // With no display and nothing else to play, the game plays itself a few levels.
  const bool playsItself = !autoplay.requested && !monkey && !replaying && inputFile.empty() &&
                           sceneName.empty();
  if (!headless) {
    const stickfall::DisplayCheck display =
        stickfall::DisplayCheck::Run(!screenshots.empty(), playsItself);
    if (!display.message.empty()) std::fprintf(stderr, "%s\n", display.message.c_str());
    if (display.outcome == stickfall::DisplayCheck::Outcome::Headless) {
      headless = true;
      realTime = !playsItself && !replaying;  // a script plays as a player would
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
  if (replaying) {
    replay.Attach(engine, session.screen);
    session.input.AddSource(replay);
  }
  if (monkey) session.input.AddSource(*monkey);
  if (!recordFile.empty()) recorder.Attach(engine, session.input, session.screen);
  // The run's last words: the replay's verdict, the recording moved into place.
  const auto finish = [&](int exitCode) {
    session.input.RemoveSource(scriptedInput);
    if (autopilot) {
      session.input.RemoveSource(*autopilot);
      if (exitCode == 0) exitCode = autopilot->exitCode();
    }
    if (replaying) {
      session.input.RemoveSource(replay);
      std::string verdict;
      const int replayCode = replay.Finish(verdict);
      std::printf("%s\n", verdict.c_str());
      if (exitCode == 0) exitCode = replayCode;
    }
    if (monkey) {
      session.input.RemoveSource(*monkey);
      monkey->Finish();
    }
    const bool recorded = !recordFile.empty() && recorder.Finish(frames);
    if (!recordFile.empty() && !recorded) {
      std::fprintf(stderr, "--record: %s\n", recorder.error().c_str());
      if (exitCode == 0) exitCode = 1;
    }
    if (monkey) {
      // Its figures are the run's last line.
      std::fputs(monkey->WarningLines().c_str(), stdout);
      if (monkey->failed() && recorded) {
        std::printf("monkey: the failing run is in %s: stickfall --replay %s monkey\n",
                    recordFile.c_str(), recordFile.c_str());
      }
      std::printf("%s\n", monkey->Summary().c_str());
      if (exitCode == 0) exitCode = monkey->exitCode();
    }
    return exitCode;
  };
  if (!headless) {
    stickfall::WindowRunOptions options;
    options.frames = frames;
    // A recorded run, like its replay, counts every frame as the same fixed time.
    options.fixedFrameSeconds = replaying ? replay.file().frameSeconds
                                : fixedStep || !recordFile.empty() || drawsOffscreen ? 1.0 / 60.0
                                                                   : 0.0;
    options.device = device;
    options.window.fitFraction = windowFraction;
    options.forwardInput = !replaying;
    options.paced = !drawsOffscreen;  // nobody watches: as fast as the frames are drawn
    // A recording must replay as played: nothing may change the game behind its input (and
    // offscreen nobody could open it).
    options.inspector = recordFile.empty() && !drawsOffscreen;
    options.openInspector = openInspector;
    options.inspectPath = inspectPath;
    for (const std::string& text : screenshots) {
      stickfall::ScreenshotRequest request;
      stickfall::ParseScreenshotRequest(text, request);
      options.screenshots.push_back(request);
    }
    return finish(stickfall::RunInWindow(engine, options));
  }
  stickfall::HeadlessOptions options;
  options.frames = frames;
  options.realTime = realTime;
  if (replaying) options.frameSeconds = replay.file().frameSeconds;
  stickfall::RunHeadless(engine, options);
  return finish(0);
}
