// A data folder the game cannot write to: a full disk, a read-only folder. The game plays on with
// the record it holds, the save file keeps the last record that reached it, and the log says so
// in one line for each file it cannot write, not one per save (the coins are saved many times a
// level, analytics calls a few times).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/framework/SaveCodec.h"
#include "game/framework/SaveFile.h"
#include "tests/app/RunStickfall.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::vector<std::string> LinesWith(const std::string& output, const std::string& word) {
  std::vector<std::string> found;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) {
    if (line.find(word) != std::string::npos) found.push_back(line);
  }
  return found;
}

// Runs a function in every OnUpdate.
class EveryUpdate : public sf::Component {
 public:
  std::function<void()> action;
  void OnUpdate() override {
    if (action) action();
  }
};

// Every write failing at its write step, as on a disk with no room left (a fault set by the test:
// it works the same on every machine, as any user).
class FullDisk : public ::testing::Test, public GameFixture {
 protected:
  FullDisk() {
    Boot();
    Seconds(1);
  }
  ~FullDisk() override { SaveFile::failWritesWith = 0; }
  sf::LogCapture log;
};

TEST_F(FullDisk, TheGamePlaysOnKeepsTheOldFileAndSaysSoOnceUntilAWriteWorksAgain) {
  ASSERT_EQ(ActiveScene(), 1);
  SA::SaveData.coins = 100;
  SA::Save();  // between frames: written at once
  const fs::path save = SA::Hide::savePath();
  const Bytes before = FileBytes(save);
  ASSERT_EQ(before.size(), SaveCodec::encodedSize);

  log.Clear();
  SaveFile::failWritesWith = ENOSPC;
  // Coins earned in every frame, as a falling monster's kills pay them, then a won level and the
  // scene loaded again: every one of them asks for a write.
  engine.CreateObject("Kills")->AddComponent<EveryUpdate>()->action = [] {
    SA::SaveData.coins += 5;
    SA::Save();
  };
  Frames(120);
  SA::StartGame(false);
  SA::EndGame(true, 0, true, false);
  SA::LoadScene(1);
  Frames(60);

  EXPECT_EQ(ActiveScene(), 1);
  EXPECT_EQ(SA::SaveData.level, 1);  // the win counts in the game's own record
  EXPECT_GE(SA::SaveData.coins, 100 + 5 * 120);
  EXPECT_EQ(FileBytes(save), before);
  std::vector<std::string> temporaries;
  for (const auto& entry : fs::directory_iterator(save.parent_path())) {
    if (entry.path().extension() == ".tmp") temporaries.push_back(entry.path().filename());
  }
  EXPECT_TRUE(temporaries.empty()) << temporaries.front();
  std::vector<std::string> errors;
  std::string all;
  for (const sf::LogLine& line : log.Lines()) {
    if (line.level >= sf::LogLevel::Warning) errors.push_back(line.text);
    all += line.text + "\n";
  }
  ASSERT_EQ(errors.size(), 1u) << all;
  EXPECT_EQ(errors[0], "Cannot write the save file " + save.string() +
                           " (write: No space left on device); the progress is kept in memory "
                           "only.");

  // Room again: the next save writes what the game holds, and says that writes work again.
  SaveFile::failWritesWith = 0;
  log.Clear();
  SA::Save();
  const SaveCodec::Decoded stored = SaveCodec::Decode(FileBytes(save));
  ASSERT_TRUE(stored.ok) << stored.error;
  EXPECT_EQ(stored.record, SA::SaveData);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, sf::LogLevel::Info);
  EXPECT_TRUE(std::regex_match(log.Lines()[0].text,
                               std::regex("The save file .* is written again, after [0-9]+ failed "
                                          "writes\\.")))
      << log.Lines()[0].text;
}

// The executable on a data folder that refuses writes for real. Each case makes the folder
// unwritable in a shell that then runs the game; where the machine offers no way (a mount
// namespace needs unprivileged user namespaces) the case is skipped.
struct Unwritable {
  const char* name;
  // Shell lines that make the data folder, $1, unwritable, run inside a mount namespace of
  // their own; exit 98 when they cannot.
  const char* prepare;
  // False: a plain `chmod a-w` does the same where the test does not run as the superuser.
  bool needsNamespace;
};

class UnwritableFolder : public ::testing::TestWithParam<Unwritable> {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("stickfall-unwritable-" + std::to_string(::getpid()) +
                                          "-" + GetParam().name);
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
  }
  void TearDown() override {
    fs::permissions(folder / "data", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder);
  }
  static bool NamespacesWork() {
    return RunCommand({"/usr/bin/unshare", "-rm", "/bin/sh", "-c", "true"}).exitCode == 0;
  }
  fs::path folder;
};

TEST_P(UnwritableFolder, TheGamePlaysALevelKeepsTheOldFileAndLogsOneLine) {
  const Unwritable& unwritable = GetParam();
  const bool privileged = ::geteuid() == 0;
  // A read-only mode is no obstacle to the superuser, so it needs a read-only mount instead.
  const bool viaNamespace = unwritable.needsNamespace || privileged;
  if (viaNamespace && !NamespacesWork()) GTEST_SKIP() << "no mount namespaces on this machine";

  const fs::path data = folder / "data";
  const fs::path stored = folder / "stored.data";
  // A record at level 3 with coins, as a player's file.
  ASSERT_EQ(RunStickfall({"save", "--data-dir", data.string(), "set", "level=2", "coins=900",
                          "privacyPolicyAccepted=true"})
                .exitCode,
            0);
  fs::copy_file(data / SaveFile::fileName, stored);
  const Bytes before = FileBytes(stored);

  // The shell prepares the folder, runs the game, then copies out what the folder holds (a mount
  // made in the namespace is gone once the shell ends).
  const std::string script =
      std::string(viaNamespace ? unwritable.prepare : "chmod a-w \"$1\"") +
      "\nfolder=\"$1\"; shift\n\"$@\"\nstatus=$?\ncp \"$folder/save.data\" \"$folder.after\" || "
      "status=99\nls -a \"$folder\" > \"$folder.files\"\nexit $status\n";
  std::vector<std::string> words;
  if (viaNamespace) words = {"/usr/bin/unshare", "-rm"};
  for (const std::string& word :
       {std::string("/bin/sh"), std::string("-c"), script, std::string("sh"), data.string(),
        std::string(STICKFALL_EXECUTABLE), std::string("--data-dir"), data.string(),
        std::string("--seed"), std::string("1"), std::string("autoplay"),
        std::string("--levels"), std::string("1")}) {
    words.push_back(word);
  }
  const RunOutput run = RunCommand(words);

  EXPECT_EQ(run.exitCode, 0) << run.output;  // the level was played and won
  EXPECT_EQ(LinesWith(run.output, ": won in ").size(), 1u) << run.output;
  EXPECT_EQ(FileBytes(fs::path(data.string() + ".after")), before);
  // One line for each file the game could not write: the save file and the analytics calls'.
  const std::vector<std::string> errors = LinesWith(run.output, "[error]");
  ASSERT_EQ(errors.size(), 2u) << run.output;
  EXPECT_NE(errors[0].find("Cannot write the analytics call"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Cannot write the save file " + (data / SaveFile::fileName).string()),
            std::string::npos)
      << errors[1];
  EXPECT_EQ(LinesWith(run.output, "[warning]").size(), 0u) << run.output;
  // Nothing of a failed write is left in the folder.
  EXPECT_EQ(LinesWith(FileText(data.string() + ".files"), ".tmp").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnwritableFolder,
    ::testing::Values(
        // Read-only: a read-only bind mount of the folder over itself.
        Unwritable{"ReadOnly",
                   "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" \"$1\" || exit 98",
                   false},
        // A real full file system: a small one mounted over the folder, the record copied in,
        // then filled to its last page.
        Unwritable{"Full",
                   "cp \"$1/save.data\" \"$1.in\" && mount -t tmpfs -o size=64k tmpfs \"$1\" && "
                   "cp \"$1.in\" \"$1/save.data\" || exit 98\n"
                   "head -c 1048576 /dev/zero > \"$1/filler\" 2>/dev/null",
                   true}),
    [](const ::testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace stickfall::test
