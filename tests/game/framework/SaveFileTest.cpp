/*
 * Checks the save file in a real folder: loading with no file, a damaged one or a short board, and
 * writing through a temporary that is renamed over the target. Each test gets its own folder, puts
 * files there by hand or through SaveFile, and then compares the folder's listing, the contents or
 * the captured log lines. Two tests fork, one for a second writer and one for a process id that is
 * no longer running.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "game/framework/SaveCodec.h"
#include "game/framework/SaveFile.h"
#include "tests/game/framework/SaveStream.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestFolder.h"

namespace stickfall::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Puts raw bytes on disk without going through SaveFile. The stream closes on return, so the next
// reader sees all of them.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = sf::test::NewTestFolder("savefile");
    path = folder / "save.data";
  }
  void TearDown() override {
    // Owner rights are added first, since a folder without them could not be emptied.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder);
  }
  // Sorted, because a directory iterator gives no fixed order. Subfolders are listed by name too,
  // but not entered.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
  fs::path path;
  sf::LogCapture log;
};

// Of the board only entry 4 is set, so a file holding just the first five entries still loads
// equal to this record.
SaveData Progress() {
  SaveData r;
  r.level = 12;
  r.coins = 340;
  r.enviorement_index = 2;
  r.Items[4] = WeaponItems{true, 4, 3};
  return r;
}

TEST_F(SaveFileTest, NoFileGivesANewRecordQuietlyAndCreatesNothing) {
  SaveFile file(path);
  EXPECT_EQ(file.Load(), SaveData{});
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(Files().empty());
}

TEST_F(SaveFileTest, WrittenRecordLoadsBackAndNoTemporaryIsLeft) {
  SaveFile file(path);
  ASSERT_TRUE(file.Write(Progress()));
  SaveData advanced = Progress();
  advanced.level = 13;
  ASSERT_TRUE(file.Write(advanced));
  EXPECT_EQ(Files(), std::vector<std::string>{"save.data"});
  EXPECT_EQ(SaveFile(path).Load(), advanced);
  Bytes expected;
  SaveCodec::Encode(advanced, expected);
  EXPECT_EQ(FileBytes(path), expected);
  EXPECT_TRUE(log.Lines().empty());

  sf::DataFolder::SetOverride(folder);
  EXPECT_EQ(SaveFile::DefaultPath(), path);
  // The override outlasts the test object: without this reset, later tests would get a default
  // path in a deleted folder.
  sf::DataFolder::SetOverride({});
}

TEST_F(SaveFileTest, UndecodableFilesAreMovedAsideAndKept) {
  const Bytes first = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  Bytes second;
  SaveCodec::Encode(Progress(), second);
  // The cut falls inside the class name: its length, 23, is at byte 97, and only bytes 98 and 99
  // of the text are left.
  second.resize(100);  // cut short, as by a write that never finished
  const Bytes third = {0};

  for (const Bytes& bad : {first, second, third}) {
    // The Load of the previous pass has moved its file away, so each one is written to a free path
    // and goes aside under the next unused name.
    WriteFile(path, bad);
    EXPECT_EQ(SaveFile(path).Load(), SaveData{});
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"save.data.bad", "save.data.bad.1", "save.data.bad.2"}));
  EXPECT_EQ(FileBytes(folder / "save.data.bad"), first);
  EXPECT_EQ(FileBytes(folder / "save.data.bad.1"), second);
  EXPECT_EQ(FileBytes(folder / "save.data.bad.2"), third);
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[1].level, sf::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[1].text, "The save file " + path.string() +
                                     " is not a save record (a class name of 23 at byte 97 goes "
                                     "past the end of the data); it was moved to " +
                                     (folder / "save.data.bad.1").string() +
                                     " and the game starts on a new record.");

  // The next write starts a fresh file and leaves the moved ones alone.
  ASSERT_TRUE(SaveFile(path).Write(Progress()));
  EXPECT_EQ(SaveFile(path).Load(), Progress());
  // Three moved files and the new one.
  EXPECT_EQ(Files().size(), 4u);
}

TEST_F(SaveFileTest, AShortBoardIsFilledToNineWithAWarning) {
  SaveStream stream;
  stream.itemCount = 5;
  WriteFile(path, stream.Build(Progress()));
  const SaveData loaded = SaveFile(path).Load();
  EXPECT_EQ(loaded, Progress());  // entries 5 to 8 were empty cells anyway
  EXPECT_TRUE(log.Contains(sf::LogLevel::Warning, "The save file " + path.string() +
                                                      " held 5 board entries instead of 9; the "
                                                      "board uses 9: missing ones are empty cells, "
                                                      "extra ones are dropped."));
  // A short board still decodes, so the file stays in place instead of being moved aside.
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(SaveFileTest, AFailedWriteDropsItsTemporaryAndSaysSo) {
  SaveFile file(path);
  ASSERT_TRUE(file.Write(Progress()));
  // A directory where the save file should be: the rename over it fails after the temporary
  // was written, which must then go, and the directory's contents stay as they were.
  fs::remove(path);
  fs::create_directory(path);
  WriteFile(path / "x", {1});
  SaveData advanced = Progress();
  advanced.level = 99;
  EXPECT_FALSE(file.Write(advanced));
  // The one entry left is the directory itself; a forgotten temporary would be a second name.
  EXPECT_EQ(Files(), std::vector<std::string>{"save.data"});
  EXPECT_EQ(FileBytes(path / "x"), Bytes{1});
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, sf::LogLevel::Error);
  EXPECT_EQ(log.Lines()[0].text, "Cannot write the save file " + path.string() +
                                     " (rename: Is a directory); the progress is kept in memory "
                                     "only.");

  fs::remove_all(path);
  // The same object writes again once the obstacle is gone, so a failed write must not leave it in
  // a state that blocks later ones.
  EXPECT_TRUE(file.Write(advanced));
  EXPECT_EQ(file.Load(), advanced);
}

TEST_F(SaveFileTest, TwoProcessesWritingAtOnceNeverFailAndLeaveOneWholeRecord) {
  // The game and a `stickfall save set` run writing the same file: each write has its own
  // temporary, so neither renames away or truncates the other's.
  SaveData other = Progress();
  other.coins = 7;
  constexpr int writes = 200;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must leave by _exit: returning would run the rest of the test and TearDown, which
  // deletes the folder under the parent. Its failure count travels as the exit status, which keeps
  // only 8 bits, so it is capped: 256 would arrive as 0.
  if (child == 0) {
    SaveFile file(path);
    int failures = 0;
    for (int i = 0; i < writes; ++i) failures += file.Write(other) ? 0 : 1;
    ::_exit(failures > 255 ? 255 : failures);
  }
  SaveFile file(path);
  int failures = 0;
  for (int i = 0; i < writes; ++i) failures += file.Write(Progress()) ? 0 : 1;
  int status = 0;
  // Both writers are done once this returns, so a temporary in the listing below would be a real
  // leftover and not a write under way.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(failures, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes in the other process";
  const SaveData last = SaveFile(path).Load();
  // Either process may have written last; a mixture of the two records would equal neither.
  EXPECT_TRUE(last == Progress() || last == other);
  EXPECT_EQ(Files(), std::vector<std::string>{"save.data"});
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFileTest, LoadingSweepsTemporariesOfWritesThatNeverFinished) {
  // A process that has ended: its id names no running process now.
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) ::_exit(0);
  // The child must be waited for: until then it stays in the process table and its id still counts
  // as taken.
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string own = std::to_string(::getpid());
  const std::string gone = std::to_string(ended);

  struct Case {
    std::string name;
    bool old;    // last written two minutes ago
    bool swept;
  };
  const Case cases[] = {
      {"save.data.tmp", false, true},                   // the one shared name of older versions
      {"save.data." + gone + ".0.tmp", false, true},    // its process is gone
      {"save.data." + own + ".5.tmp", true, true},      // alive, but no write takes minutes
      {"save.data." + own + ".6.tmp", false, false},    // a write that may be under way
      {"save.data.bad", true, false},                   // a record moved aside is kept
      {"save.data." + gone + ".x.tmp", true, false},    // not a name a write makes
      {"other." + gone + ".0.tmp", true, false},
  };
  for (const Case& c : cases) {
    WriteFile(folder / c.name, {1, 2, 3});
    if (c.old) {
      // WriteFile leaves the file with the current time, so its age has to be set afterwards.
      fs::last_write_time(folder / c.name,
                          fs::file_time_type::clock::now() - std::chrono::minutes(2));
    }
  }
  SaveFile file(path);
  ASSERT_TRUE(file.Write(Progress()));
  EXPECT_EQ(file.Load(), Progress());
  for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.swept) << c.name;
  // The count matches the three rows marked as swept.
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info, "Removed 3 temporary files left in " +
                                                   folder.string() +
                                                   " by save writes that never finished."));
}

}  // namespace
}  // namespace stickfall::test
