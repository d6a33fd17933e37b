// The executable as a tester starts it: each case runs `stickfall` with its arguments and checks
// the exit code and what it printed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/framework/SaveCodec.h"
#include "game/framework/SaveFile.h"
#include "tests/app/RunStickfall.h"

extern char** environ;

namespace stickfall {
namespace {

namespace fs = std::filesystem;

using Outcome = test::RunOutput;

// Runs the executable with `arguments`; `unset` names environment variables taken away and
// `set` ones added ("NAME=value").
Outcome Stickfall(const std::vector<std::string>& arguments, const std::vector<std::string>& unset = {},
                  const std::vector<std::string>& set = {}) {
  return test::RunStickfall(arguments, unset, set);
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("stickfall-cli-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string Data() const { return folder.string(); }

  fs::path folder;
};

TEST_F(CommandLine, RefusalsSayWhatIsWrongWithTheirExitCode) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  const Case cases[] = {
      {{"--headless", "--seed", "-3", "--frames", "1"}, 105,
       "--seed: expected a seed from 0 to 18446744073709551615"},
      {{"--headless", "--seed", "18446744073709551616"}, 105,
       "--seed: expected a seed from 0 to 18446744073709551615"},
      {{"--headless", "--frames", "-5"}, 105,
       "--frames: expected a frame count from 0 to 18446744073709551615"},
      {{"--headless", "--frames", "99999999999999999999999"}, 105,
       "--frames: expected a frame count from 0 to 18446744073709551615"},
      {{"--headless", "--frames", "3", "--screenshot", "1:never.png"}, 108,
       "--headless excludes --screenshot"},
      // A window of an exact share of the phone's screen: a share the screen divides into, and a
      // phone to take it of (the window's own screen has no profile size).
      {{"--frames", "1", "--device", "phone-1080x2340", "--window-fraction", "7"}, 1,
       "--window-fraction 7: does not divide 1080x2340 evenly"},
      {{"--frames", "1", "--window-fraction", "2"}, 1,
       "--window-fraction 2: needs a phone's screen (--device or autoplay)"},
      {{"--headless", "--frames", "1", "--window-fraction", "2"}, 108,
       "--headless excludes --window-fraction"},
      {{"save", "frob"}, 105, "save: unknown sub-command \"frob\"; expected show, check, set or reset"},
      {{"save"}, 105, "save: name a sub-command: show, check, set or reset"},
      {{"save", "set", "coins=-5"}, 2,
       "save set: coins takes a whole number from 0 to 2147483647, not \"-5\"; nothing was written"},
      {{"save", "set", "level=-1"}, 2, "level takes a whole number from 0 to 2147483647"},
      {{"save", "set", "levelStarts=2147483648"}, 2,
       "levelStarts takes a whole number from 0 to 2147483647, not \"2147483648\""},
      {{"save", "set", "unlockLevel=-2"}, 2, "unlockLevel takes a whole number from 0 to 2147483647"},
      {{"save", "set", "weaponLevel=8"}, 2, "weaponLevel takes a whole number from 0 to 7, not \"8\""},
      {{"save", "set", "Items[3].itemIndex=8"}, 2,
       "Items[3].itemIndex takes a whole number from 0 to 7, not \"8\""},
      {{"save", "set", "Items[0].cellIndex=9"}, 2,
       "Items[0].cellIndex takes a whole number from 0 to 8, not \"9\""},
      {{"save", "set", "Items[0].cellIndex=-1"}, 2, "Items[0].cellIndex takes a whole number from 0 to 8"},
      {{"save", "set", "Items[9].cellIndex=1"}, 2, "\"Items[9].cellIndex\" is not Items[0..8].member"},
      {{"save", "set", "coins=12x"}, 2, "coins takes a whole number from 0 to 2147483647, not \"12x\""},
      {{"save", "set", "privacyPolicyAccepted=yes"}, 2, "privacyPolicyAccepted takes true or false"},
      {{"save", "set", "gold=5"}, 2, "unknown field \"gold\""},
      {{"save", "check"}, 1, "save.data: no such file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--data-dir", Data()});
    const Outcome run = Stickfall(arguments);
    std::string shown;
    for (const std::string& word : c.arguments) shown += word + " ";
    EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << shown << "\n" << run.output;
  }
  // Refused edits write nothing, and nothing creates the data folder.
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(CommandLine, TheSaveToolTakesTheDataFolderOnEitherSideAndOnlyWritesWhenItEdits) {
  // Reading the record of a folder that does not exist shows the new record and creates nothing.
  Outcome run = Stickfall({"save", "show", "--data-dir", Data()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("No save file at " + (folder / "save.data").string()), std::string::npos)
      << run.output;
  EXPECT_FALSE(fs::exists(folder));

  run = Stickfall({"save", "set", "level=12", "coins=500", "Items[4].itemIndex=7",
                   "Items[4].cellIndex=8", "--data-dir", Data()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  run = Stickfall({"--data-dir", Data(), "save", "show"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("\"level\": 12"), std::string::npos) << run.output;
  run = Stickfall({"save", "--data-dir", Data(), "show"});
  EXPECT_NE(run.output.find("\"coins\": 500"), std::string::npos) << run.output;
  EXPECT_EQ(SaveFile(folder / "save.data").Load().Items[4].cellIndex, 8);
  run = Stickfall({"save", "check", "--data-dir", Data()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find((folder / "save.data").string() + ": a save record, level 12, 500 coins"),
            std::string::npos)
      << run.output;

  run = Stickfall({"save", "reset", "--data-dir", Data()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("save reset: wrote a new record to " + (folder / "save.data").string() +
                            "; it replaces the record at level 12 with 500 coins"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(SaveFile(folder / "save.data").Load(), SaveData{});
  EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "save.data");
}

// Without its content the game has nothing to play and the checker nothing to check: every
// command stops at once with one line naming the folder, instead of a run of errors and exit 0.
TEST_F(CommandLine, AMissingAssetsFolderStopsEveryCommandWithOneLine) {
  fs::create_directories(folder);
  const std::string file = (folder / "a-file").string();
  std::ofstream(file) << "not a folder";
  const std::string missing = (folder / "nowhere").string();
  struct Case {
    std::vector<std::string> arguments;
    std::string assets;  // STICKFALL_ASSETS
    std::string line;
  };
  const std::string fromEnvironment = " (set by STICKFALL_ASSETS)\n";
  const Case cases[] = {
      {{"--headless", "--frames", "3"}, missing,
       "stickfall: the assets folder " + missing + " does not exist" + fromEnvironment},
      {{"--frames", "3"}, missing,  // the window front end, falling back to headless
       "stickfall: the assets folder " + missing + " does not exist" + fromEnvironment},
      {{"--headless", "--frames", "3"}, file,
       "stickfall: the assets folder " + file + " is not a folder" + fromEnvironment},
      {{"assets", "check"}, missing,
       "stickfall: the assets folder " + missing + " does not exist" + fromEnvironment},
      {{"assets", "check", "--folder", missing}, "",
       "assets check: the assets folder " + missing + " does not exist\n"},
      {{"save", "show", "--data-dir", Data() + "/data"}, missing,
       "stickfall: the assets folder " + missing + " does not exist" + fromEnvironment},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& word : c.arguments) shown += word + " ";
    const Outcome run =
        Stickfall(c.arguments, {"STICKFALL_ASSETS", "DISPLAY", "WAYLAND_DISPLAY"},
                  c.assets.empty() ? std::vector<std::string>{}
                                   : std::vector<std::string>{"STICKFALL_ASSETS=" + c.assets});
    EXPECT_EQ(run.exitCode, 1) << shown << "\n" << run.output;
    EXPECT_EQ(run.output, c.line) << shown;
  }
  EXPECT_FALSE(fs::exists(folder / "data")) << "nothing ran far enough to make the data folder";

  // Help needs no content.
  const Outcome help = Stickfall({"--help"}, {}, {"STICKFALL_ASSETS=" + missing});
  EXPECT_EQ(help.exitCode, 0) << help.output;
}

// The X server going away under a running window (a kill tool cutting the connection ends the same
// way): the run ends like a close request, with one line and exit 0, not SIGPIPE or Xlib's exit.
TEST_F(CommandLine, ALostDisplayConnectionEndsTheRunLikeACloseRequest) {
  // Xvfb picks a free display itself and writes its number once it accepts connections: a
  // number of our own choosing could be taken, or left locked by an earlier run, and the socket
  // file appears before the server is ready.
  int readyEnds[2];
  ASSERT_EQ(::pipe(readyEnds), 0);
  const std::string readyFd = std::to_string(readyEnds[1]);
  std::vector<std::string> serverWords{"/usr/bin/Xvfb", "-displayfd", readyFd, "-screen", "0",
                                       "640x800x24", "-nolisten", "tcp"};
  std::vector<char*> serverArgv;
  for (std::string& word : serverWords) serverArgv.push_back(word.data());
  serverArgv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&quiet, readyEnds[0]);
  pid_t server = 0;
  const int started = posix_spawn(&server, serverArgv[0], &quiet, nullptr, serverArgv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  ::close(readyEnds[1]);
  if (started != 0) {
    ::close(readyEnds[0]);
    GTEST_SKIP() << "no Xvfb";
  }
  std::string displayNumber;
  char digit = 0;
  while (::read(readyEnds[0], &digit, 1) == 1 && digit != '\n') displayNumber += digit;
  ::close(readyEnds[0]);
  if (displayNumber.empty()) ::waitpid(server, nullptr, 0);
  ASSERT_FALSE(displayNumber.empty()) << "Xvfb ended without a display";
  const std::string name = ":" + displayNumber;

  std::vector<std::string> environment{"DISPLAY=" + name, "HOME=" + Data()};
  if (const char* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
  // The sanitizer build's settings (its suppressions, its GL driver) reach the game as well.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "GALLIUM_DRIVER"}) {
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  }
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> words{STICKFALL_EXECUTABLE, "--data-dir", Data(), "--frames", "3000"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t game = 0;
  ASSERT_EQ(posix_spawn(&game, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);

  // Once the game scene plays in the window, the server goes.
  std::string output;
  char buffer[4096];
  bool killed = false;
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof(buffer))) > 0;) {
    output.append(buffer, size_t(got));
    if (!killed && output.find("Scene loaded: Game") != std::string::npos) {
      ::kill(server, SIGTERM);
      killed = true;
    }
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(game, &status, 0);
  if (!killed) ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  ASSERT_TRUE(killed) << output;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status)))
      << "\n" << output;
  EXPECT_NE(output.find("The connection to the display was lost; the game ends as on a close request."),
            std::string::npos)
      << output;
}

TEST_F(CommandLine, VersionNamesTheContentItPlays) {
  const Outcome run = Stickfall({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.output.starts_with("stickfall 0.")) << run.output;
  EXPECT_NE(run.output.find("\ncontent "), std::string::npos) << run.output;
}

TEST_F(CommandLine, WithoutADisplayTheGamePlaysHeadlessAndStopsWhenTold) {
  // DISPLAY unset, or naming a display no server answers on: one line says so and names it, the
  // game plays headless, and --frames ends the run (it used to run on forever, showing nothing).
  struct Case {
    std::vector<std::string> set;
    std::string message;
  };
  const Case cases[] = {
      {{}, "No display found (DISPLAY is not set): nothing is drawn, so the game plays itself "
           "headless."},
      {{"DISPLAY=:4097"}, "Cannot open the display DISPLAY=:4097"},
  };
  for (const Case& c : cases) {
    const Outcome run = Stickfall({"--frames", "60", "--data-dir", Data()},
                              {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, c.set);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Scene loaded: Boot"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("XDG_RUNTIME_DIR"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Window on"), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace stickfall
