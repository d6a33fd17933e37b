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

// Starts the built executable with chosen arguments and environment, then holds its exit code and
// printed text against what a tester should see. Cases go through Stickfall(), which waits for the
// whole run and returns its outcome; the display-loss test spawns the game itself, since it has to
// read the output while the game is still running and stop the X server midway. Tables of cases
// share one loop per test, and a failure prints the arguments or output of its case. The scratch
// folder of the fixture is the shared state: tests pass it as data folder or home and afterwards
// check what was, or was not, written there.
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

// Gives each test a folder path of its own and clears it before and after. The folder itself is
// not created here, so a test can assert that the executable did not make it; a test that needs it
// on disk creates it first.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart, and the test name keeps tests
    // within one process apart, as in stickfall-cli-4711-VersionNamesTheContentItPlays.
    folder = fs::temp_directory_path() /
             ("stickfall-cli-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by a killed run could turn up here and break the
    // checks that nothing was created. Removing a path that does not exist is not an error.
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string Data() const { return folder.string(); }

  fs::path folder;
};

// Covers refusals at three stages: while the options are parsed, when an edit of the save record
// is judged, and when a command finds that its setup or file does not fit.
TEST_F(CommandLine, RefusalsSayWhatIsWrongWithTheirExitCode) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    // Looked for anywhere in the output, so a row may give only the part of the line that matters
    // to it.
    std::string message;
  };
  // Exit codes by row: 105 for a value or sub-command that cannot be taken, 108 for options that
  // exclude each other, 2 for a refused save edit, 1 for a window share that cannot be had or a
  // missing save file. Several values sit just past a limit: 18446744073709551616 is one more than
  // 64 unsigned bits hold, 2147483648 one more than a signed 32-bit number holds, and 1080 / 7
  // leaves a remainder of 2.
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
      {{"save", "set", "unlockLevel=-2"}, 2, "unlockLevel takes a whole number from 0 to 7"},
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
    // Added to every row, so that no case can reach a data folder outside the scratch path. It
    // also makes the `save check` row look for save.data in a folder that does not exist, which is
    // what that row expects to be told.
    arguments.insert(arguments.end(), {"--data-dir", Data()});
    const Outcome run = Stickfall(arguments);
    std::string shown;
    for (const std::string& word : c.arguments) shown += word + " ";
    EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.output;
    // The arguments and the full output go with the failure, because the line number is the same
    // for every row.
    EXPECT_NE(run.output.find(c.message), std::string::npos) << shown << "\n" << run.output;
  }
  // Refused edits write nothing, and nothing creates the data folder.
  EXPECT_FALSE(fs::exists(folder));
}

// Every option of the executable and its commands, given a value it cannot take (empty, out of
// range, of the wrong kind, twice, missing, together with one it excludes): each is refused by
// name with a non-zero exit before anything runs. An empty file or folder used to read as not
// given (`--data-dir ""` played on the player's own folder, `--replay ""` played a new game, both
// with exit 0), and "nan" passed the number ranges.
TEST_F(CommandLine, EveryOptionRefusesAValueItCannotTake) {
  // Created here, unlike in the test above: it serves as the home of each run, and listing it at
  // the end would throw if it did not exist.
  fs::create_directories(folder);
  // Never written. Rows that pair it with a bad option must be refused for that option, which
  // shows the command line is judged before the file is opened; the rows that give it alone expect
  // "cannot be read".
  const std::string replay = (folder / "none.replay").string();
  // Never created either. A recording into it cannot be written because its parent folder is
  // missing, and a balance run that got past its refusal and made it would show up in the final
  // count.
  const std::string out = (folder / "report").string();
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  // Further exit codes here: 106 for a required argument left out, 107 for an option that needs
  // another, 109 for a word nobody expects, 114 for too many or too few values. 105 also covers
  // `monkey` without --data-dir and `assets` without a sub-command. Every ordered comparison with
  // NaN is false, so a test for "below the minimum or above the maximum" lets it through; that is
  // why "nan" has a message of its own while "inf" is caught by the upper limit.
  const Case cases[] = {
      // The run's own options.
      {{"--headless", "--frames", "1", "--data-dir", ""}, 105, "--data-dir: expected a folder, not an empty text"},
      {{"--headless", "--frames", "1", "--record", ""}, 105, "--record: expected a file, not an empty text"},
      {{"--replay", ""}, 105, "--replay: expected a file, not an empty text"},
      {{"--headless", "--frames", "1", "--input", ""}, 105, "--input: expected a file, not an empty text"},
      {{"--replay", replay, "--trace", ""}, 105, "--trace: expected a file, not an empty text"},
      {{"--frames", "1", "--inspect", ""}, 105, "--inspect: expected an object's path, not an empty text"},
      {{"--headless", "--frames", "1", "--seed", "1", "--seed", "2"}, 114, "--seed: At Most 1 required but received 2"},
      {{"--headless", "--frames"}, 114, "--frames: 1 required UINT missing"},
      {{"--headless", "--frames", "1.5"}, 105, "--frames: expected a frame count from 0 to 18446744073709551615"},
      {{"--headless", "--frames", "0x10"}, 105, "--frames: expected a frame count"},
      {{"--headless", "--frames", ""}, 105, "--frames: expected a frame count"},
      {{"--headless", "--frames", "1", "--seed", "1e3"}, 105, "--seed: expected a seed"},
      {{"--frames", "1", "--device", "phone-1x1"}, 105, "--device: unknown device phone-1x1"},
      {{"--frames", "1", "--device", ""}, 105, "--device: unknown device"},
      {{"--frames", "1", "--window-fraction", "0"}, 105, "--window-fraction: Value 0 not in range 1 to 8"},
      {{"--frames", "1", "--window-fraction", "two"}, 105, "--window-fraction: Value two not in range 1 to 8"},
      {{"--frames", "1", "--scene", "nowhere"}, 105, "--scene: nowhere not in {demo}"},
      {{"--frames", "1", "--screenshot", "shot.png"}, 105, "--screenshot: expected FRAME:FILE.png"},
      {{"--frames", "1", "--screenshot", "-1:shot.png"}, 105, "--screenshot: expected FRAME:FILE.png"},
      {{"--frames", "1", "--screenshot", "99999999999999999999:shot.png"}, 105, "--screenshot: expected FRAME:FILE.png"},
      {{"--frames", "1", "--screenshot", "5:"}, 105, "--screenshot: expected FRAME:FILE.png"},
      {{"--headless", "--frames", "1", "--trace-objects", "5"}, 107, "--trace-objects requires --trace"},
      {{"--replay", replay, "--trace", "t", "--trace-objects", "-1"}, 105, "--trace-objects: expected a frame number"},
      {{"--replay", replay, "--seed", "3"}, 108, "--seed excludes --replay"},
      {{"--headless", "--frames", "1", "--fast"}, 109, "The following argument was not expected: --fast"},
      // autoplay
      {{"autoplay", "--levels", "0"}, 105, "--levels: Value 0 not in range 1 to 1000000"},
      {{"autoplay", "--levels", "1.5"}, 105, "--levels: Value 1.5 not in range 1 to 1000000"},
      {{"autoplay", "--levels", "99999999999"}, 105, "--levels: Value 99999999999 not in range"},
      {{"autoplay", "--levels"}, 114, "--levels: 1 required INT"},
      {{"autoplay", "--skill", "nan"}, 105, "--skill: expected a number from 0 to 1, not \"nan\""},
      {{"autoplay", "--skill", "1.5"}, 105, "--skill: Value 1.5 not in range 0.000000 to 1.000000"},
      {{"autoplay", "--skill", "-0.1"}, 105, "--skill: Value -0.1 not in range 0.000000 to 1.000000"},
      {{"autoplay", "--max-tries", "0"}, 105, "--max-tries: Value 0 not in range 1 to 1000000"},
      {{"autoplay", "--csv", ""}, 105, "--csv: expected a file, not an empty text"},
      {{"autoplay", "--replay", replay}, 108, "autoplay excludes --replay"},
      // monkey
      {{"monkey", "--minutes", "nan"}, 105, "--minutes: expected a number of minutes from 0, not \"nan\""},
      {{"monkey", "--minutes", "-1"}, 105, "--minutes: Value -1 not in range 0.000000 to 1000000.000000"},
      {{"monkey", "--minutes", "inf"}, 105, "--minutes: Value inf not in range 0.000000 to 1000000.000000"},
      {{"monkey", "--minutes", ""}, 105, "--minutes"},
      {{"monkey", "--frames", "1"}, 105, "monkey: needs --data-dir"},
      {{"monkey", "autoplay"}, 108, "autoplay excludes monkey"},
      {{"monkey", "--screenshot", "5:shot.png"}, 108, "monkey excludes --screenshot"},
      {{"monkey", "--scene", "demo"}, 108, "monkey excludes --scene"},
      // save
      {{"save", "set", "coins=5", "coins=7"}, 2, "save set: coins is given twice; nothing was written"},
      {{"save", "set", "Items[2].itemIndex=1", "Items[2].itemIndex=3"}, 2, "save set: Items[2].itemIndex is given twice"},
      {{"save", "set", "coins="}, 2, "coins takes a whole number from 0 to 2147483647, not \"\""},
      {{"save", "set", "=5"}, 2, "unknown field \"\""},
      {{"save", "set", "coins"}, 2, "\"coins\" is not FIELD=VALUE"},
      {{"save", "set", "coins=99999999999999999999"}, 2, "coins takes a whole number from 0 to 2147483647"},
      {{"save", "set", "coins=5.0"}, 2, "coins takes a whole number from 0 to 2147483647, not \"5.0\""},
      {{"save", "set", "coins= 5"}, 2, "coins takes a whole number from 0 to 2147483647, not \" 5\""},
      {{"save", "set", "coins=+5"}, 2, "coins takes a whole number from 0 to 2147483647, not \"+5\""},
      {{"save", "set", "level=1e3"}, 2, "level takes a whole number from 0 to 2147483647, not \"1e3\""},
      {{"save", "set", "unlockLevel=8"}, 2, "unlockLevel takes a whole number from 0 to 7, not \"8\""},
      {{"save", "set", "weaponLevel=-1"}, 2, "weaponLevel takes a whole number from 0 to 7, not \"-1\""},
      {{"save", "set", "Items[3]=1"}, 2, "\"Items[3]\" is not Items[0..8].member"},
      {{"save", "set", "Items[x].cellIndex=1"}, 2, "\"Items[x].cellIndex\" is not Items[0..8].member"},
      {{"save", "set", "Items[-1].cellIndex=1"}, 2, "\"Items[-1].cellIndex\" is not Items[0..8].member"},
      {{"save", "set", "Items[3].colour=1"}, 2, "unknown field \"colour\""},
      {{"save", "set", "Items[3].isActive=2"}, 2, "Items[3].isActive takes true or false, not \"2\""},
      {{"save", "set", "privacyPolicyAccepted="}, 2, "privacyPolicyAccepted takes true or false, not \"\""},
      {{"save", "set"}, 106, "FIELD=VALUE is required"},
      {{"save", "show", "--data-dir", ""}, 105, "--data-dir: expected a folder, not an empty text"},
      {{"save", "check", ""}, 105, "expected a file, not an empty text"},
      // balance
      {{"balance", "--levels", "1-1", "--seeds", "1", "--timeout", "nan", "--out", out}, 105,
       "--timeout: expected a number of seconds from 0, not \"nan\""},
      {{"balance", "--levels", "1-1", "--seeds", "1", "--out", ""}, 105, "--out: expected a folder, not an empty text"},
      {{"balance", "--levels", "1-1", "--seeds", "0", "--out", out}, 105, "--seeds: Value 0 not in range 1 to 1000000"},
      {{"balance", "--levels", "1-1", "--seeds", "-1", "--out", out}, 105, "--seeds"},
      {{"balance", "--levels", "1-1", "--jobs", "0", "--out", out}, 105, "--jobs: Value 0 not in range 1 to 4096"},
      {{"balance", "--levels", "1-1"}, 106, "--out is required"},
      {{"balance", "--levels", "3-1", "--out", out}, 105, "--levels: expected two level numbers from 1, the first no larger"},
      {{"balance", "--levels", "1-1", "--shard", "3/2", "--out", out}, 105, "--shard: expected K/N with 1 <= K <= N"},
      {{"balance", "--levels", "1-1", "--skills", "nan", "--out", out}, 105, "--skills: expected skills from 0 to 1"},
      // Files that cannot be read or written stop the run before it plays.
      {{"--replay", replay}, 1, "--replay " + replay + ": cannot be read"},
      {{"--headless", "--frames", "1", "--input", replay}, 1, "--input " + replay + ": cannot be read"},
      {{"--headless", "--frames", "1", "--record", out + "/run.replay"}, 1, "--record: cannot write " + out + "/run.replay"},
      // assets
      {{"assets"}, 105, "assets: name a sub-command: check, format or prepare-grid"},
      {{"assets", "chek"}, 105, "assets: unknown sub-command \"chek\"; expected check, format or prepare-grid"},
      {{"assets", "check", "extra"}, 109, "The following argument was not expected: extra"},
      {{"assets", "prepare-grid", "--board", ""}, 105, "--board: expected a template's resource path, not an empty text"},
      {{"assets", "check", "--folder", ""}, 105, "--folder: expected a folder, not an empty text"},
      {{"assets", "format", "--folder", ""}, 105, "--folder: expected a folder, not an empty text"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Each word is quoted so that an empty argument, which many rows are about, stays visible as
    // "" in a failure.
    for (const std::string& word : c.arguments) shown += "\"" + word + "\" ";
    // HOME and XDG_DATA_HOME in the scratch folder: a refusal that slipped through would play on
    // a data folder of its own, never the machine's.
    const Outcome run = Stickfall(c.arguments, {"DISPLAY", "WAYLAND_DISPLAY"},
                                  {"HOME=" + Data(), "XDG_DATA_HOME=" + Data()});
    EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.output;
    // Checked along with the code, since many rows share 105 and only the text shows that the
    // intended option was the one refused.
    EXPECT_NE(run.output.find(c.message), std::string::npos) << shown << "\n" << run.output;
  }
  // Nothing ran: no data folder, no report, no recording.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 0);
}

// Takes one record through show, set, check and reset. The order matters: each step reads what the
// one before it left in the folder.
TEST_F(CommandLine, TheSaveToolTakesTheDataFolderOnEitherSideAndOnlyWritesWhenItEdits) {
  // Reading the record of a folder that does not exist shows the new record and creates nothing.
  Outcome run = Stickfall({"save", "show", "--data-dir", Data()});
  // A missing file is no failure for `show`, whereas `save check` on a missing file exits with 1,
  // as the first table expects.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("No save file at " + (folder / "save.data").string()), std::string::npos)
      << run.output;
  // Has to come before the edit below, which creates the folder.
  EXPECT_FALSE(fs::exists(folder));

  // 7 and 8 are the highest values these two members take; the first table refuses 8 and 9 for the
  // same members, so the pair pins the limits from both sides.
  run = Stickfall({"save", "set", "level=12", "coins=500", "Items[4].itemIndex=7",
                   "Items[4].cellIndex=8", "--data-dir", Data()});
  // Stops the test on failure, because everything after it depends on this record.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The folder is given before the command here, between `save` and `show` in the next run, and
  // after the sub-command elsewhere. All three places must lead to the same record.
  run = Stickfall({"--data-dir", Data(), "save", "show"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("\"level\": 12"), std::string::npos) << run.output;
  run = Stickfall({"save", "--data-dir", Data(), "show"});
  EXPECT_NE(run.output.find("\"coins\": 500"), std::string::npos) << run.output;
  // Read back through the SaveFile class rather than the printed text, which shows that the edit
  // landed in element 4 of the stored record.
  EXPECT_EQ(SaveFile(folder / "save.data").Load().Items[4].cellIndex, 8);
  run = Stickfall({"save", "check", "--data-dir", Data()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The summary repeats the level and coins set above, so a check that only tested whether the
  // file exists would not pass.
  EXPECT_NE(run.output.find((folder / "save.data").string() + ": a save record, level 12, 500 coins"),
            std::string::npos)
      << run.output;

  run = Stickfall({"save", "reset", "--data-dir", Data()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The message names what is lost, level 12 with 500 coins, so the old record has to be read
  // before it is overwritten.
  EXPECT_NE(run.output.find("save reset: wrote a new record to " + (folder / "save.data").string() +
                            "; it replaces the record at level 12 with 500 coins"),
            std::string::npos)
      << run.output;
  // Compared as a whole with a default record: the edited item has to be gone too, not only the
  // level and coins.
  EXPECT_EQ(SaveFile(folder / "save.data").Load(), SaveData{});
  EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "save.data");
}

// Without its content the game has nothing to play and the checker nothing to check: every
// command stops at once with one line naming the folder, instead of a run of errors and exit 0.
TEST_F(CommandLine, AMissingAssetsFolderStopsEveryCommandWithOneLine) {
  // Only the parent is created; `missing` below names a child of it that stays absent.
  fs::create_directories(folder);
  const std::string file = (folder / "a-file").string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // any run looks at the path.
  std::ofstream(file) << "not a folder";
  const std::string missing = (folder / "nowhere").string();
  struct Case {
    std::vector<std::string> arguments;
    // Empty means the variable is left out of the environment altogether, not set to an empty
    // text; that row names its folder with --folder instead.
    std::string assets;  // STICKFALL_ASSETS
    // The entire expected output, including its line end.
    std::string line;
  };
  // Added only where the folder came from the variable. The --folder row expects the bare line, so
  // that a tester is not sent to look at a variable that played no part.
  const std::string fromEnvironment = " (set by STICKFALL_ASSETS)\n";
  // Covers a path that does not exist and one that is a plain file, reached from the headless
  // game, the window front end, the checker and the save tool. With --folder the line starts with
  // "assets check:" instead of "stickfall:".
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
    // The tester's own STICKFALL_ASSETS is taken away first, or it could decide the --folder row.
    // Without the display variables, the row that asks for a window cannot open one on the
    // tester's screen.
    const Outcome run =
        Stickfall(c.arguments, {"STICKFALL_ASSETS", "DISPLAY", "WAYLAND_DISPLAY"},
                  c.assets.empty() ? std::vector<std::string>{}
                                   : std::vector<std::string>{"STICKFALL_ASSETS=" + c.assets});
    EXPECT_EQ(run.exitCode, 1) << shown << "\n" << run.output;
    // Equality rather than a search: one extra line before or after the message fails the case,
    // which is how "one line" is enforced.
    EXPECT_EQ(run.output, c.line) << shown;
  }
  // Only the `save show` row is given this folder, and it must stop before touching it.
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
  // The server writes its display number into end 1 and the test reads it from end 0.
  ASSERT_EQ(::pipe(readyEnds), 0);
  // A spawned child inherits open descriptors under the same numbers, so the number can be handed
  // over as plain text.
  const std::string readyFd = std::to_string(readyEnds[1]);
  std::vector<std::string> serverWords{"/usr/bin/Xvfb", "-displayfd", readyFd, "-screen", "0",
                                       "640x800x24", "-nolisten", "tcp"};
  // posix_spawn wants a null-terminated array of writable char pointers. These point into
  // serverWords, which must stay unchanged until the call has been made.
  std::vector<char*> serverArgv;
  for (std::string& word : serverWords) serverArgv.push_back(word.data());
  serverArgv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // Sends the server's own chatter to nowhere, so it does not mix with the test's output; the
  // display number travels through the separate pipe.
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&quiet, readyEnds[0]);
  pid_t server = 0;
  const int started = posix_spawn(&server, serverArgv[0], &quiet, nullptr, serverArgv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  ::close(readyEnds[1]);
  // posix_spawn returns the error number itself, and a non-zero result means there is no child to
  // wait for. A machine without the server skips the test instead of failing it.
  if (started != 0) {
    ::close(readyEnds[0]);
    GTEST_SKIP() << "no Xvfb";
  }
  // Reading ends at the line end or when the pipe closes. The second can only happen because this
  // process has closed its own copy of the write end; with it open, a server that died early would
  // leave the read waiting forever.
  std::string displayNumber;
  char digit = 0;
  while (::read(readyEnds[0], &digit, 1) == 1 && digit != '\n') displayNumber += digit;
  ::close(readyEnds[0]);
  // No number means the server gave up, so it is collected here, before the assertion leaves the
  // test.
  if (displayNumber.empty()) ::waitpid(server, nullptr, 0);
  ASSERT_FALSE(displayNumber.empty()) << "Xvfb ended without a display";
  // A server that writes "99" and a line end gives the display name ":99".
  const std::string name = ":" + displayNumber;

  // The game gets only what is listed here, not the test's environment. WAYLAND_DISPLAY is
  // therefore absent and cannot draw the game away from the server that is about to be stopped.
  std::vector<std::string> environment{"DISPLAY=" + name, "HOME=" + Data()};
  // getenv returns null for an unset variable, and a string must not be built from null.
  if (const char* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
  // The sanitizer build's settings (its suppressions, its GL driver) reach the game as well.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "GALLIUM_DRIVER"}) {
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  }
  // Filled only after the last push_back above: a vector that grows moves its strings, and
  // pointers taken earlier would dangle.
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  // The frame count is a backstop that ends the run even if the lost connection goes unnoticed.
  std::vector<std::string> words{STICKFALL_EXECUTABLE, "--data-dir", Data(), "--frames", "3000"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both output streams go into one pipe, so it does not matter to the checks below which of them
  // a message was printed on.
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
  // Runs until the game has exited and its write end is gone. Reading on after the server was
  // stopped also keeps the pipe from filling up, which would block the game in a write.
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof(buffer))) > 0;) {
    output.append(buffer, size_t(got));
    // Searches everything received so far, not just the latest piece, because one read may end in
    // the middle of the line.
    if (!killed && output.find("Scene loaded: Game") != std::string::npos) {
      ::kill(server, SIGTERM);
      killed = true;
    }
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(game, &status, 0);
  // If the game ended before its scene loaded, the server is still up, and the wait that follows
  // would never return.
  if (!killed) ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  // Checked only now that both processes have been collected, so a failure here leaves neither
  // behind.
  ASSERT_TRUE(killed) << output;
  // WEXITSTATUS means something only for a process that exited by itself, hence the order. A death
  // by SIGPIPE lands in the other branch and is reported by signal number.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status)))
      << "\n" << output;
  // Needed besides the exit code: a game that simply played its 3000 frames to the end could exit
  // with 0 as well.
  EXPECT_NE(output.find("The connection to the display was lost; the game ends as on a close request."),
            std::string::npos)
      << output;
}

// The leading line break in the search makes "content " the start of a later line, not a word
// somewhere within the first.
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
    // Added to an environment without DISPLAY; an empty list leaves it unset.
    std::vector<std::string> set;
    std::string message;
  };
  const Case cases[] = {
      {{}, "No display found (DISPLAY is not set): nothing is drawn, so the game plays itself "
           "headless."},
      {{"DISPLAY=:4097"}, "Cannot open the display DISPLAY=:4097"},
  };
  for (const Case& c : cases) {
    // SDL_VIDEODRIVER goes too, because SDL takes its video driver from it and could then open a
    // window without any display.
    const Outcome run = Stickfall({"--frames", "60", "--data-dir", Data()},
                              {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, c.set);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // Shows that the game really started after the notice, rather than printing it and leaving
    // with 0.
    EXPECT_NE(run.output.find("Scene loaded: Boot"), std::string::npos) << run.output;
    // The reason is to be told in the game's own words, so a complaint about this variable must
    // not appear beside it.
    EXPECT_EQ(run.output.find("XDG_RUNTIME_DIR"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Window on"), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace stickfall
