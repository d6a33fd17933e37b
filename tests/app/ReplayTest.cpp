// Recording runs and playing them back, through the executable as a tester runs it, plus the
// replay file's reader on its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "engine/core/WorldHash.h"
#include "game/framework/SaveFile.h"
#include "tests/app/RunStickfall.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestFolder.h"

extern char** environ;

namespace stickfall {
namespace {

namespace fs = std::filesystem;

// The executable started with `arguments` and `set` ("NAME=value") added to its environment; its
// stdout and stderr go to a file, read once it has ended.
class Process {
 public:
  Process(const std::vector<std::string>& arguments, const fs::path& output,
          const std::vector<std::string>& set = {})
      : _output(output) {
    std::vector<std::string> environment = test::ChildEnvironment({}, set);
    std::vector<char*> envp = test::SpawnList(environment);
    std::vector<std::string> words = test::StickfallWords(arguments);
    std::vector<char*> argv = test::SpawnList(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&_child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) _child = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  void Signal(int signal) const {
    if (_child > 0) ::kill(_child, signal);
  }
  // The exit code (128 + the signal for a killed run); the output in output().
  int Wait() {
    if (_child <= 0) return -1;
    int status = 0;
    ::waitpid(_child, &status, 0);
    _child = 0;
    std::ifstream in(_output);
    _text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& output() const { return _text; }

 private:
  fs::path _output;
  pid_t _child = 0;
  std::string _text;
};

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Start a level, then hold and drag the aim marker through the shoot phase: the game draws from
// its random generator, monsters come and stickmen die. `scale` turns the 405 by 720 window's
// pixels into another screen's.
std::string PlayALevel(float scale) {
  const auto at = [scale](float x, float y) {
    return std::to_string(x * scale) + " " + std::to_string(y * scale);
  };
  std::string script =
      "130 press " + at(296, 86) + "\n131 release\n150 press " + at(100, 100) + "\n";
  for (int step = 1; step <= 12; ++step) {
    script +=
        std::to_string(150 + step) + " move " + at(100 + 4.0f * step, 100 + 8.0f * step) + "\n";
  }
  return script + "400 release\n";
}

const std::vector<std::string> kOffscreen{"SDL_VIDEODRIVER=offscreen"};

class Replays : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = sf::test::NewTestFolder("replay-test");
    WriteText(folder / "window.input", PlayALevel(1.0f));
    WriteText(folder / "phone.input", PlayALevel(1080.0f / 405.0f));  // the headless screen
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs to the end; the output is kept for the failure message.
  int Stickfall(const std::vector<std::string>& arguments,
                const std::vector<std::string>& set = {}) {
    Process run(arguments, folder / "output.txt", set);
    const int code = run.Wait();
    output = run.output();
    return code;
  }
  // Saves a record in `data` that is not a new one, so a replay that booted on any other would
  // play another level.
  void SaveARecord(const fs::path& data) {
    ASSERT_EQ(Stickfall({"save", "set", "level=2", "coins=700", "--data-dir", data.string()}), 0)
        << output;
  }
  std::string Path(const char* name) const { return (folder / name).string(); }
  void RoundTrip(std::vector<std::string> record, uint64_t frames, std::vector<std::string> replay);
  void AutopilotBothWays(bool recordInTheWindow);

  fs::path folder;
  std::string output;
};

// Records `record` (with --record and a saved record of its own) and replays the file with
// `replay`, which must end in the recorded world.
void Replays::RoundTrip(std::vector<std::string> record, uint64_t frames,
                        std::vector<std::string> replay) {
  const fs::path data = folder / "data";
  fs::remove_all(data);
  SaveARecord(data);
  record.insert(record.end(), {"--frames", std::to_string(frames), "--record", Path("run.replay"),
                               "--data-dir", data.string()});
  ASSERT_EQ(Stickfall(record, kOffscreen), 0) << output;
  EXPECT_NE(output.find("Replay recorded: " + Path("run.replay")), std::string::npos) << output;

  ReplayFile file;
  ASSERT_TRUE(file.Load(folder / "run.replay")) << file.error();
  EXPECT_EQ(file.frames, frames);
  EXPECT_EQ(file.ending, ReplayFile::Ending::Frames);
  EXPECT_TRUE(file.hasSave);
  EXPECT_EQ(file.frameSeconds, 1.0 / 60.0);
  int checks = 0;
  int inputs = 0;
  for (const ReplayFile::Entry& entry : file.entries) {
    checks += entry.kind == ReplayFile::Kind::Check;
    inputs += entry.kind == ReplayFile::Kind::Input;
  }
  EXPECT_EQ(checks, int((frames - 1) / ReplayFile::kCheckInterval));
  EXPECT_EQ(inputs, frames > 400 ? 16 : 15);  // every press, move and release the run reached

  replay.insert(replay.end(), {"--replay", Path("run.replay")});
  EXPECT_EQ(Stickfall(replay, kOffscreen), 0) << output;
  EXPECT_NE(output.find("replay: world hash 0x"), std::string::npos) << output;
  EXPECT_NE(output.find(" matches the recording (" + std::to_string(frames) + " frames)"),
            std::string::npos)
      << output;
}

// 400 frames of the autopilot on level 1 (a check at 300 and the end), recorded in the window
// or headless and replayed the other way; recorded in the window, it ends where it ends headless.
void Replays::AutopilotBothWays(bool recordInTheWindow) {
  const std::string frames = "400";
  std::vector<std::string> record{"--frames", frames, "--seed", "3",
                                  "--data-dir", (folder / "data").string(),
                                  "--record", Path("autopilot.replay"),
                                  "autoplay", "--levels", "1"};
  if (recordInTheWindow) record.push_back("--window");
  ASSERT_EQ(Stickfall(record, kOffscreen), 0) << output;
  ReplayFile file;
  ASSERT_TRUE(file.Load(folder / "autopilot.replay")) << file.error();
  EXPECT_EQ(file.frames, 400u);
  if (recordInTheWindow) {
    // On the headless phone's screen, shown scaled: the game it plays headless, to the hash.
    record[5] = (folder / "headless-data").string();
    record[7] = Path("headless.replay");
    record.pop_back();
    ASSERT_EQ(Stickfall(record), 0) << output;
    ReplayFile headless;
    ASSERT_TRUE(headless.Load(folder / "headless.replay")) << headless.error();
    EXPECT_EQ(sf::WorldHash::Text(headless.finalHash), sf::WorldHash::Text(file.finalHash));
  }
  std::vector<std::string> replay{"--replay", Path("autopilot.replay")};
  if (recordInTheWindow) replay.push_back("--headless");
  EXPECT_EQ(Stickfall(replay, kOffscreen), 0) << output;
  EXPECT_NE(output.find(" matches the recording (400 frames)"), std::string::npos) << output;
}

TEST_F(Replays, ARunRecordedHeadlessReplaysHeadlessToTheSameWorld) {
  RoundTrip({"--headless", "--input", Path("phone.input")}, 600, {"--headless"});
}

// The window counts each recorded frame as 1/60 s and keeps its screen, as the headless replay
// does; the window replaying takes no input of its own.
TEST_F(Replays, TheWindowRecordsAndReplaysTheSameWorldAsHeadless) {
  {
    SCOPED_TRACE("recorded in the window");
    RoundTrip({"--input", Path("window.input")}, 200, {"--headless"});
  }
  {
    SCOPED_TRACE("replayed in the window");
    RoundTrip({"--headless", "--input", Path("phone.input")}, 180, {});
  }
}

// The autopilot plays a whole level through the game's input; its recording, replayed without
// it, plays the same level to the same world, down to the back gesture that ends the run.
TEST_F(Replays, AnAutopilotLevelReplaysToTheSameWorld) {
  const fs::path data = folder / "data";
  ASSERT_EQ(Stickfall({"autoplay", "--levels", "1", "--seed", "5", "--data-dir", data.string(),
                       "--record", Path("autopilot.replay")}),
            0)
      << output;
  EXPECT_NE(output.find("won"), std::string::npos) << output;
  ReplayFile file;
  ASSERT_TRUE(file.Load(folder / "autopilot.replay")) << file.error();
  EXPECT_EQ(file.ending, ReplayFile::Ending::Quit);  // the autopilot's back gesture on the menu
  EXPECT_EQ(file.seed, 5u);
  int downs = 0;
  for (const ReplayFile::Entry& entry : file.entries) {
    downs += entry.kind == ReplayFile::Kind::Input &&
             entry.input.kind == sf::InputEvent::Kind::PointerDown;
  }
  EXPECT_GT(downs, 3) << "buys, start, the aim";

  EXPECT_EQ(Stickfall({"--headless", "--replay", Path("autopilot.replay")}), 0) << output;
  EXPECT_NE(output.find(" matches the recording (" + std::to_string(file.frames) + " frames)"),
            std::string::npos)
      << output;
  // Replayed, the level is won again in the replay's own folder, not in the recording's.
  EXPECT_EQ(Stickfall({"autoplay", "--replay", Path("autopilot.replay")}), 108) << output;
}

// The autopilot shows the interface as a player meets it (panels opening, the shoot phase's
// bars and counters appearing and moving), so its run catches any difference between how the
// window and a headless run leave the interface at a frame's end: recorded one way, replayed the
// other, both directions, to the same world at the check and at the end.
TEST_F(Replays, AnAutopilotRunRecordedHeadlessReplaysInTheWindow) {
  AutopilotBothWays(false);
}

TEST_F(Replays, AnAutopilotRunRecordedInTheWindowReplaysHeadless) {
  AutopilotBothWays(true);
}

// Asked for screenshots, headless autoplay draws them offscreen (it used to drop them and exit
// 0), and plays the very level it plays with nothing drawn: same screen, same fixed frames.
TEST_F(Replays, HeadlessAutoplayDrawsItsScreenshotsOffscreenAndPlaysTheSameLevel) {
  const auto levelLine = [this] {
    const size_t at = output.find("level 1: ");
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
  };
  const std::vector<std::string> autoplay{"--seed", "3", "autoplay", "--levels", "1"};
  std::vector<std::string> headless{"--data-dir", Path("headless")};
  headless.insert(headless.end(), autoplay.begin(), autoplay.end());
  ASSERT_EQ(Stickfall(headless), 0) << output;
  const std::string played = levelLine();
  ASSERT_NE(played.find(" won in "), std::string::npos) << output;

  std::vector<std::string> drawn{"--data-dir", Path("drawn"), "--screenshot",
                                 "300:" + Path("shot.png")};
  drawn.insert(drawn.end(), autoplay.begin(), autoplay.end());
  ASSERT_EQ(Stickfall(drawn), 0) << output;
  EXPECT_EQ(levelLine(), played) << output;
  EXPECT_TRUE(test::FileText(folder / "shot.png").starts_with("\x89PNG")) << output;
}

// The trace a replay writes for debugging agrees with the recording: a line for the start of every
// frame and one for the end, the check's and the end's hashes as recorded, and at the frame asked
// for, every object's placement.
TEST_F(Replays, AReplaysTraceHasEveryFrameAndAgreesWithTheRecording) {
  ASSERT_EQ(Stickfall({"--headless", "--input", Path("phone.input"), "--frames", "320",
                       "--data-dir", Path("data"), "--record", Path("run.replay")}),
            0)
      << output;
  ReplayFile file;
  ASSERT_TRUE(file.Load(folder / "run.replay")) << file.error();
  ASSERT_EQ(Stickfall({"--headless", "--replay", Path("run.replay"), "--trace", Path("trace.txt"),
                       "--trace-objects", "150"}),
            0)
      << output;
  std::istringstream trace(test::FileText(folder / "trace.txt"));
  std::vector<std::string> hashes;
  int objects = 0;
  for (std::string line; std::getline(trace, line);) {
    if (line.starts_with("  ")) {
      EXPECT_EQ(hashes.size(), 151u) << "objects follow the hash of frame 150: " << line;
      ++objects;
      continue;
    }
    EXPECT_EQ(line.substr(0, line.find(' ')), std::to_string(hashes.size())) << line;
    hashes.push_back(line.substr(line.find(' ') + 1));
  }
  ASSERT_EQ(hashes.size(), 321u);
  EXPECT_GT(objects, 100);
  for (const ReplayFile::Entry& entry : file.entries) {
    if (entry.kind != ReplayFile::Kind::Check) continue;
    EXPECT_EQ(hashes[entry.frame], sf::WorldHash::Text(entry.hash)) << "check at " << entry.frame;
  }
  EXPECT_EQ(hashes.back(), sf::WorldHash::Text(file.finalHash));
  // Only beside a replay.
  EXPECT_EQ(Stickfall({"--headless", "--frames", "1", "--trace", Path("trace.txt")}), 107)
      << output;
  EXPECT_NE(output.find("--trace requires --replay"), std::string::npos) << output;
}

// The check lines are what tell a faithful replay from a lucky one: a recording whose start or
// input was changed after the fact plays into another world, and the replay says where.
TEST_F(Replays, AReplayThatDriftsSaysSoAtTheFirstCheckThatDiffers) {
  const fs::path data = folder / "data";
  SaveARecord(data);
  ASSERT_EQ(Stickfall({"--headless", "--frames", "600", "--input", Path("phone.input"), "--record",
                       Path("run.replay"), "--data-dir", data.string()}),
            0)
      << output;
  ReplayFile recording;
  ASSERT_TRUE(recording.Load(folder / "run.replay")) << recording.error();
  ASSERT_EQ(Stickfall({"save", "reset", "--data-dir", (folder / "fresh").string()}), 0) << output;
  std::vector<uint8_t> newRecord;
  std::string problem;
  ASSERT_TRUE(SaveFile::ReadBytes(folder / "fresh" / "save.data", newRecord, problem)) << problem;

  struct Case {
    const char* name;
    std::function<void(ReplayFile&)> change;
    uint64_t earliest;  // the first check that can see it
  };
  const Case cases[] = {
      {"another seed", [](ReplayFile& f) { f.seed = 2; }, 300},
      {"another save", [&](ReplayFile& f) { f.save = newRecord; }, 300},
      {"no save", [](ReplayFile& f) { f.hasSave = false; }, 300},
      {"the start button missed",
       [](ReplayFile& f) {
         for (ReplayFile::Entry& entry : f.entries) {
           if (entry.frame == 130 && entry.kind == ReplayFile::Kind::Input)
             entry.input.position = {5, 5};
         }
       },
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayFile changed = recording;
    c.change(changed);
    WriteText(folder / "changed.replay", changed.Text());
    EXPECT_EQ(Stickfall({"--headless", "--replay", Path("changed.replay")}), 1) << output;
    const size_t verdict = output.find(" differs from the recording 0x");
    ASSERT_NE(verdict, std::string::npos) << output;
    const uint64_t frame = std::stoull(output.substr(output.find(" at frame ", verdict) + 10));
    EXPECT_GE(frame, c.earliest) << output;
    EXPECT_LE(frame, 600u) << output;
    EXPECT_EQ(frame % ReplayFile::kCheckInterval, 0u) << output;
  }
  // Unchanged, the same file written again still matches: Text() writes what the recorder did.
  WriteText(folder / "same.replay", recording.Text());
  EXPECT_EQ(Stickfall({"--headless", "--replay", Path("same.replay")}), 0) << output;
}

// A replay plays on the record it was recorded from, in a folder of its own: the player's save,
// changed since, is neither read nor written, and nothing is added beside it.
TEST_F(Replays, AReplayPlaysTheRecordedSaveAndLeavesThePlayersAlone) {
  const fs::path data = folder / "data";
  SaveARecord(data);
  ASSERT_EQ(Stickfall({"--headless", "--frames", "600", "--input", Path("phone.input"), "--record",
                       Path("run.replay"), "--data-dir", data.string()}),
            0)
      << output;
  ASSERT_EQ(Stickfall({"save", "set", "level=0", "coins=3", "--data-dir", data.string()}), 0)
      << output;
  const std::string before = test::FileText(data / "save.data");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(data)) files.push_back(entry.path());

  // The player's folder is the default one for the replay, as it would be on their machine; the
  // scratch folder is made in TMPDIR and gone afterwards.
  const fs::path scratch = folder / "tmp";
  fs::create_directories(scratch);
  EXPECT_EQ(Stickfall({"--headless", "--replay", Path("run.replay")},
                      {"STICKFALL_DATA_DIR=" + data.string(), "TMPDIR=" + scratch.string()}),
            0)
      << output;
  EXPECT_TRUE(fs::is_empty(scratch));
  EXPECT_NE(output.find("matches the recording"), std::string::npos) << output;
  EXPECT_EQ(test::FileText(data / "save.data"), before);
  std::vector<fs::path> after;
  for (const auto& entry : fs::directory_iterator(data)) after.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, files);
}

// Content that changed since the recording would drift the replay for no fault of the game's: it
// is named before anything plays.
TEST_F(Replays, AReplayRecordedAgainstOtherContentIsRefusedBeforePlaying) {
  ASSERT_EQ(Stickfall({"--headless", "--frames", "30", "--record", Path("run.replay"), "--data-dir",
                       (folder / "data").string()}),
            0)
      << output;
  const fs::path assets = folder / "assets";
  const char* shipped = std::getenv("STICKFALL_ASSETS");
  ASSERT_NE(shipped, nullptr);
  fs::copy(shipped, assets, fs::copy_options::recursive);
  WriteText(assets / "notes.txt", "one more file\n");
  EXPECT_EQ(Stickfall({"--headless", "--replay", Path("run.replay")},
                      {"STICKFALL_ASSETS=" + assets.string()}),
            1)
      << output;
  EXPECT_NE(output.find("replay: recorded against other content: the recording's content is "),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find("Scene loaded"), std::string::npos) << output;
  EXPECT_EQ(output.find("world hash"), std::string::npos) << output;
}

// Ctrl-C ends a recording run after its frame and still writes the file, marked; a kill leaves
// only the temporary, which is no replay.
TEST_F(Replays, AnInterruptedRecordingIsKeptAndMarkedAndAKilledOneIsNeverComplete) {
  const auto temporaryWithAChecks = [this](const fs::path& file) {
    for (int wait = 0; wait < 200; ++wait) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(file.filename().string() + ".") && name.ends_with(".tmp") &&
            test::FileText(entry.path()).find(" check 0x") != std::string::npos) {
          return entry.path();
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return fs::path();
  };

  Process interrupted(
      {"--headless", "--record", Path("stopped.replay"), "--data-dir", (folder / "data").string()},
      folder / "stopped.txt");
  ASSERT_FALSE(temporaryWithAChecks(folder / "stopped.replay").empty());
  interrupted.Signal(SIGINT);
  EXPECT_EQ(interrupted.Wait(), 0) << interrupted.output();
  ReplayFile stopped;
  ASSERT_TRUE(stopped.Load(folder / "stopped.replay")) << stopped.error();
  EXPECT_EQ(stopped.ending, ReplayFile::Ending::Interrupted);
  EXPECT_GT(stopped.frames, ReplayFile::kCheckInterval);
  EXPECT_EQ(Stickfall({"--headless", "--replay", Path("stopped.replay")}), 0) << output;

  Process killed(
      {"--headless", "--record", Path("killed.replay"), "--data-dir", (folder / "data").string()},
      folder / "killed.txt");
  const fs::path temporary = temporaryWithAChecks(folder / "killed.replay");
  ASSERT_FALSE(temporary.empty());
  killed.Signal(SIGKILL);
  EXPECT_EQ(killed.Wait(), 128 + SIGKILL);
  EXPECT_FALSE(fs::exists(folder / "killed.replay"));
  EXPECT_EQ(Stickfall({"--headless", "--replay", temporary.string()}), 1) << output;
  EXPECT_NE(output.find("the file stops before its end line: the recording was cut off"),
            std::string::npos)
      << output;
}

TEST_F(Replays, OptionsAReplayTakesFromItsFileAreRefusedBesideIt) {
  const std::pair<const char*, const char*> options[] = {
      {"--seed", "2"},          {"--frames", "10"},  {"--input", "a.input"},
      {"--record", "b.replay"}, {"--data-dir", "d"}, {"--device", "phone-720x1280"}};
  for (const auto& [option, value] : options) {
    EXPECT_EQ(Stickfall({"--headless", "--replay", Path("run.replay"), option, value}), 108)
        << option;
    EXPECT_NE(output.find(std::string(option) + " excludes --replay"), std::string::npos) << output;
  }
  EXPECT_EQ(Stickfall({"--headless", "--frames", "5", "--record", Path("nowhere/run.replay"),
                       "--data-dir", Path("data")}),
            1)
      << output;
  EXPECT_NE(output.find("--record: cannot write " + Path("nowhere/run.replay")), std::string::npos)
      << output;
  EXPECT_EQ(output.find("Scene loaded"), std::string::npos) << output;
  EXPECT_EQ(Stickfall({"--headless", "--replay", Path("missing.replay")}), 1) << output;
  EXPECT_NE(output.find("--replay " + Path("missing.replay") + ": cannot be read"),
            std::string::npos)
      << output;
}

// --- the file on its own ---

// What the recorder writes, the reader reads back to the bit: floats, every key, any save.
TEST(ReplayFileText, WhatIsWrittenReadsBackTheSame) {
  ReplayFile file;
  file.seed = 18446744073709551615ULL;
  file.content = 0x0123456789abcdefULL;
  file.screen = {1080, 2340, {0, 66, 1080, 2142}};
  file.frameSeconds = 1.0 / 60.0;
  file.hasSave = true;
  for (int i = 0; i < 7; ++i) file.save.push_back(uint8_t(250 + i));
  using K = sf::InputEvent::Kind;
  file.entries.push_back({0, ReplayFile::Kind::Screen, {}, {405, 720, {0, 0, 405, 720}}, 0});
  file.entries.push_back(
      {3, ReplayFile::Kind::Input, {K::PointerDown, sf::Key::None, 0, {0.1f, 719.99994f}}, {}, 0});
  file.entries.push_back(
      {3, ReplayFile::Kind::Input, {K::PointerMove, sf::Key::None, 7, {1e-7f, 123456.79f}}, {}, 0});
  file.entries.push_back(
      {4, ReplayFile::Kind::Input, {K::PointerUp, sf::Key::None, -1, {-3.5f, 2}}, {}, 0});
  for (int key = 0; key < sf::kKeyCount; ++key) {
    file.entries.push_back({5, ReplayFile::Kind::Input, {K::KeyDown, sf::Key(key), 0, {}}, {}, 0});
  }
  for (int key = 0; key < sf::kKeyCount; ++key) {
    file.entries.push_back({6, ReplayFile::Kind::Input, {K::KeyUp, sf::Key(key), 0, {}}, {}, 0});
  }
  file.entries.push_back({60, ReplayFile::Kind::Check, {}, {}, 0xfedcba9876543210ULL});
  file.frames = 61;
  file.finalHash = 1;
  file.ending = ReplayFile::Ending::Quit;

  ReplayFile back;
  ASSERT_TRUE(back.Read(file.Text())) << back.error() << "\n" << file.Text();
  EXPECT_EQ(back.Text(), file.Text());
  EXPECT_EQ(back.seed, file.seed);
  EXPECT_EQ(back.content, file.content);
  EXPECT_EQ(back.screen, file.screen);
  EXPECT_EQ(back.frameSeconds, file.frameSeconds);
  EXPECT_EQ(back.save, file.save);
  ASSERT_EQ(back.entries.size(), file.entries.size());
  for (size_t i = 0; i < file.entries.size(); ++i) {
    const ReplayFile::Entry& a = file.entries[i];
    const ReplayFile::Entry& b = back.entries[i];
    EXPECT_EQ(b.frame, a.frame) << i;
    EXPECT_EQ(b.kind, a.kind) << i;
    EXPECT_EQ(b.input.kind, a.input.kind) << i;
    EXPECT_EQ(b.input.key, a.input.key) << i;
    EXPECT_EQ(b.input.pointer, a.input.pointer) << i;
    EXPECT_EQ(b.input.position, a.input.position) << i;
    EXPECT_EQ(b.screen, a.screen) << i;
    EXPECT_EQ(b.hash, a.hash) << i;
  }
  EXPECT_EQ(back.frames, 61u);
  EXPECT_EQ(back.finalHash, 1u);
  EXPECT_EQ(back.ending, ReplayFile::Ending::Quit);
}

TEST(ReplayFileText, Base64OfEveryLengthReadsBack) {
  for (size_t length = 0; length < 8; ++length) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < length; ++i) bytes.push_back(uint8_t(i * 97 + 3));
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReplayFile::FromBase64(ReplayFile::Base64(bytes), back)) << length;
    EXPECT_EQ(back, bytes) << length;
  }
  EXPECT_EQ(ReplayFile::Base64({'M', 'a', 'n'}), "TWFu");
  std::vector<uint8_t> ignored;
  for (const char* bad : {"TWF", "TW=u", "T=Fu", "TWFu====", "TW*u", "=WFu"}) {
    EXPECT_FALSE(ReplayFile::FromBase64(bad, ignored)) << bad;
  }
}

// A damaged or foreign file is refused at its first bad line, never played as something else.
TEST(ReplayFileText, ADamagedFileIsRefusedAtItsLine) {
  const std::string header =
      "stickfall-replay 1\nseed 1\ncontent 0000000000000001\nscreen 1080 1920 safe 0 0 1080 1920\n"
      "frame-seconds 0.016666666666666666\nsave none\n";  // lines 1 to 6
  const std::string end = "end 100 0x0000000000000002 frames\n";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "line 0: an empty file, not a replay"},
      {"# only a comment\n\n", "line 2: an empty file, not a replay"},
      {"30 press 10 10\n", "line 1: not a replay file: expected \"stickfall-replay 1\" first"},
      {"stickfall-replay 2\n", "line 1: a replay of version 2, which this build cannot play"},
      {"stickfall-replay one\n", "line 1: expected \"stickfall-replay VERSION\""},
      {"stickfall-replay 1\nseed 1\n5 down 0 1 1\n" + end,
       "line 3: frames begin before the content line"},
      {header + "seed 2\n" + end, "line 7: a second seed line"},
      {header + "5 down 0 1 1\nseed 2\n" + end, "line 8: a second seed line"},
      {"stickfall-replay 1\nseed -1\n", "line 2: expected seed N"},
      {"stickfall-replay 1\ncontent 12345\n", "line 2: expected content HASH"},
      {"stickfall-replay 1\nscreen 0 1920 safe 0 0 1 1\n", "line 2: expected screen WIDTH HEIGHT"},
      {"stickfall-replay 1\nframe-seconds 0\n", "line 2: expected frame-seconds S"},
      {"stickfall-replay 1\nsave 4 TWFu\n", "line 2: expected save BYTES BASE64 or save none"},
      {"stickfall-replay 1\nsave 3 TW*u\n", "line 2: expected save BYTES BASE64"},
      {header + "5 press 0 1 1\n" + end,
       "line 7: expected down, move, up, key-down, key-up, screen or check"},
      {header + "5 down 0 1\n" + end, "line 7: expected FRAME down POINTER X Y"},
      {header + "5 move 0 1 nan\n" + end, "line 7: expected FRAME move POINTER X Y"},
      {header + "5 key-down enter\n" + end, "line 7: expected FRAME key-down KEY"},
      {header + "5 check 0x12\n" + end, "line 7: expected FRAME check 0x"},
      {header + "x down 0 1 1\n" + end, "line 7: expected a header line or a frame number first"},
      {header + "9 down 0 1 1\n8 up 0 1 1\n" + end, "line 8: frame 8 comes after frame 9"},
      {header + "100 up 0 1 1\n" + end,
       "line 8: the run ends after 100 frames, yet a line before it is for frame 100"},
      {header + "end 100 0x2 frames\n", "line 7: expected end FRAMES WORLD-HASH"},
      {header + "end 100 0x0000000000000002 finished\n",
       "line 7: expected frames, quit or interrupted"},
      {"stickfall-replay 1\nseed 1\n" + end, "line 3: no content line before the end"},
      {header + end + "5 down 0 1 1\n", "line 8: nothing may follow the end line"},
      {header + "5 down 0 1 1\n",
       "line 7: the file stops before its end line: the recording was cut off"},
  };
  for (const Case& c : cases) {
    ReplayFile file;
    EXPECT_FALSE(file.Read(c.text)) << c.text;
    EXPECT_NE(file.error().find(c.error), std::string::npos) << c.text << "\n" << file.error();
    EXPECT_TRUE(file.entries.empty());
  }
  ReplayFile good;
  EXPECT_TRUE(good.Read(header + "# a comment\n5 down 0 1 1   # and another\n\n" + end))
      << good.error();
}

}  // namespace
}  // namespace stickfall
