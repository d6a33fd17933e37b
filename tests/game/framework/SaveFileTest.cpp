#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "game/framework/SaveCodec.h"
#include "game/framework/SaveFile.h"
#include "tests/game/framework/SaveStream.h"

namespace stickfall::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("stickfall-savefile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    path = folder / "save.data";
  }
  void TearDown() override {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder);
  }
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
  EXPECT_EQ(ReadFile(path), expected);
  EXPECT_TRUE(log.Lines().empty());

  sf::DataFolder::SetOverride(folder);
  EXPECT_EQ(SaveFile::DefaultPath(), path);
  sf::DataFolder::SetOverride({});
}

TEST_F(SaveFileTest, UndecodableFilesAreMovedAsideAndKept) {
  const Bytes first = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
  Bytes second;
  SaveCodec::Encode(Progress(), second);
  second.resize(100);  // cut short, as by a write that never finished
  const Bytes third = {0};

  for (const Bytes& bad : {first, second, third}) {
    WriteFile(path, bad);
    EXPECT_EQ(SaveFile(path).Load(), SaveData{});
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"save.data.bad", "save.data.bad.1", "save.data.bad.2"}));
  EXPECT_EQ(ReadFile(folder / "save.data.bad"), first);
  EXPECT_EQ(ReadFile(folder / "save.data.bad.1"), second);
  EXPECT_EQ(ReadFile(folder / "save.data.bad.2"), third);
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
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  SaveFile file(path);
  ASSERT_TRUE(file.Write(Progress()));
  const Bytes before = ReadFile(path);

  // A leftover of a write that was cut off does not matter to loading ...
  WriteFile(folder / "save.data.tmp", {1, 2, 3});
  EXPECT_EQ(file.Load(), Progress());
  // ... and a temporary that cannot be created makes the write fail before the file is touched.
  fs::remove(folder / "save.data.tmp");
  fs::create_directory(folder / "save.data.tmp");
  WriteFile(folder / "save.data.tmp" / "x", {1});
  SaveData advanced = Progress();
  advanced.level = 99;
  EXPECT_FALSE(file.Write(advanced));
  EXPECT_EQ(ReadFile(path), before);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, sf::LogLevel::Error);
  EXPECT_EQ(log.Lines()[0].text, "Cannot write the save file " + path.string() +
                                     " (create: Is a directory); the progress is kept in memory "
                                     "only.");

  fs::remove_all(folder / "save.data.tmp");
  EXPECT_TRUE(file.Write(advanced));
  EXPECT_EQ(file.Load(), advanced);
}

}  // namespace
}  // namespace stickfall::test
