// The game killed with SIGKILL at random moments while the autopilot plays (buying, merging,
// earning coins, winning levels: every one of them saves), then started again on the same data
// folder. A phone kills a casual game at any moment; the player's progress must survive it.
//
// What the file should hold after a kill is known from the save journal (STICKFALL_SAVE_JOURNAL,
// game/framework/SaveJournal.h): each write appends its record's digest before it starts, so the
// file must hold the last record written or the one before it, never anything else, never
// nothing, never bytes that do not decode. The next start's "load" line shows the game took up
// exactly that record.
//
// The suite kills the game 50 times per seed below; for a long run (scripts/soak.d/kill)
// STICKFALL_KILLS=N sets the kills per seed and STICKFALL_KILL_SECONDS=S stops starting the game
// again after S seconds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/framework/SaveCodec.h"
#include "game/framework/SaveFile.h"
#include "game/framework/SaveJournal.h"
#include "tests/app/RunStickfall.h"

namespace stickfall::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int FromEnvironment(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  const int asked = text != nullptr ? std::atoi(text) : 0;
  return asked > 0 ? asked : otherwise;
}

std::string ReadText(const fs::path& path, std::uintmax_t from = 0) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uintmax_t SizeOf(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? 0 : size;
}

// The journal's whole lines from `from` on (a line the kill cut short never was: it has no end).
std::vector<std::string> JournalLines(const fs::path& journal, std::uintmax_t from) {
  const std::string text = ReadText(journal, from);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::string DigestText(uint64_t digest) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
  return text;
}

// The game on `folder`, its output into `output`; the caller kills it.
pid_t StartGame(const fs::path& folder, const fs::path& journal, const fs::path& output,
                uint64_t seed) {
  std::vector<std::string> environment =
      ChildEnvironment({}, {"STICKFALL_SAVE_JOURNAL=" + journal.string()});
  std::vector<char*> envp = SpawnList(environment);
  // It never ends by itself: far more levels than a run lives for, and no try limit.
  std::vector<std::string> words =
      StickfallWords({"--data-dir", folder.string(), "--seed", std::to_string(seed), "autoplay",
                      "--levels", "100000", "--max-tries", "1000000"});
  std::vector<char*> argv = SpawnList(words);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t child = -1;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

class KilledGame : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("stickfall-killed-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(folder);  // kept to look at when a check failed
  }
  fs::path folder;
};

TEST_P(KilledGame, AfterEveryKillTheSaveIsTheLastRecordWrittenOrTheOneBefore) {
  int kills = FromEnvironment("STICKFALL_KILLS", 50);
  const Clock::time_point stopAt =
      Clock::now() + std::chrono::seconds(FromEnvironment("STICKFALL_KILL_SECONDS", 1 << 30));
  const fs::path data = folder / "data";
  const fs::path save = data / SaveFile::fileName;
  const fs::path journal = folder / "journal";
  const fs::path output = folder / "output";
  std::mt19937_64 random(static_cast<uint64_t>(GetParam()));
  // Most kills come within the first moments of play, where buying, merging and the coins of the
  // first kills save several times a second; some runs live long enough to win a level or more.
  std::uniform_int_distribution<int> shortDelay(0, 250), longDelay(0, 1500), oneIn(0, 7);

  std::optional<uint64_t> onDisk;  // the file's digest as the last kill left it; none: no file
  int kept = 0, keptTheOneBefore = 0, killedBeforeAnyWrite = 0, writes = 0;
  // kills + 1 starts: the last start is killed too, once it has loaded what the last kill left.
  for (int run = 0; run <= kills && !HasFatalFailure(); ++run) {
    if (run < kills && Clock::now() > stopAt) kills = run;  // this start is the last, then
    const std::uintmax_t journalStart = SizeOf(journal);
    const uint64_t seed = random() % 1000 + 1;
    const pid_t game = StartGame(data, journal, output, seed);
    ASSERT_GT(game, 0) << "cannot start " << STICKFALL_EXECUTABLE;
    // The moment is counted from the run's "load" line: the start-up before it writes nothing.
    bool exited = false;
    int status = 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (SizeOf(journal) == journalStart && Clock::now() < deadline) {
      if (::waitpid(game, &status, WNOHANG) == game) {
        exited = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const int delay = run == kills ? 0 : oneIn(random) == 0 ? longDelay(random) : shortDelay(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    if (!exited) {
      ::kill(game, SIGKILL);
      ::waitpid(game, &status, 0);
    }
    const std::string context = "run " + std::to_string(run) + " (seed " + std::to_string(seed) +
                                ", killed " + std::to_string(delay) + " ms after loading)";
    ASSERT_FALSE(exited) << context << " ended by itself:\n" << ReadText(output);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << context;

    // What the run did, from its own lines of the journal.
    const std::vector<std::string> lines = JournalLines(journal, journalStart);
    ASSERT_FALSE(lines.empty()) << context << ": never loaded the record";
    EXPECT_EQ(lines[0], "load " + (onDisk ? DigestText(*onDisk) : std::string("new")))
        << context << ": did not start from the record the last kill left";
    std::vector<std::string> written;
    for (size_t k = 1; k < lines.size(); ++k) {
      ASSERT_TRUE(lines[k].starts_with("write ")) << context << ": " << lines[k];
      written.push_back(lines[k].substr(6));
    }
    writes += static_cast<int>(written.size());

    std::error_code error;
    // Missing only when there never was one and no write reached its rename: a first write cut
    // short leaves the new record the game started from, which is no file at all.
    const bool exists = fs::exists(save, error);
    ASSERT_TRUE(exists || (written.size() <= 1 && !onDisk))
        << context << ": the save file is missing after " << written.size() << " writes";
    if (!exists) ++(written.empty() ? killedBeforeAnyWrite : keptTheOneBefore);
    if (exists) {
      const std::string bytes = ReadText(save);
      const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      const SaveCodec::Decoded decoded = SaveCodec::Decode(span);
      ASSERT_TRUE(decoded.ok) << context << ": the save file does not decode: " << decoded.error;
      const std::string found = DigestText(SaveJournal::Digest(span));
      const std::optional<std::string> before =
          written.size() >= 2 ? std::optional(written[written.size() - 2])
          : onDisk            ? std::optional(DigestText(*onDisk))
                              : std::nullopt;
      if (!written.empty() && found == written.back()) {
        ++kept;
      } else if (before && found == *before) {
        ++(written.empty() ? killedBeforeAnyWrite : keptTheOneBefore);
      } else {
        FAIL() << context << ": the save file holds " << found << ", neither the last record written ("
               << (written.empty() ? "none" : written.back()) << ") nor the one before ("
               << before.value_or("none") << ")";
      }
      onDisk = SaveJournal::Digest(span);
    }
    const std::string printed = ReadText(output);
    EXPECT_EQ(printed.find("[error]"), std::string::npos) << context << ":\n" << printed;
    EXPECT_EQ(printed.find("not a save record"), std::string::npos) << context << ":\n" << printed;
  }

  // Every start sweeps what killed writes left: at most the last kill's temporary remains.
  int temporaries = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.find(".bad") != std::string::npos) << name;
    temporaries += name.ends_with(".tmp") ? 1 : 0;
  }
  EXPECT_LE(temporaries, 1);
  // The kills must have met the writes, or the checks above proved nothing.
  EXPECT_GT(writes, kills);
  EXPECT_GT(kept, 0);
  std::printf("killed %d times: the save file held the last record written %d times, the one "
              "before %d times, the one from before the start %d times (%d writes); missing 0, "
              "undecodable 0, other 0\n",
              kills + 1, kept, keptTheOneBefore, killedBeforeAnyWrite, writes);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KilledGame, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace stickfall::test
