/*
 * Moves the save record between memory and disk. Load sweeps leftover temporaries, reads and
 * decodes the bytes, and returns the stored record or a fresh one, renaming a refused file out of
 * the way. Write encodes into a reused buffer, then creates, fills, flushes, closes and renames a
 * temporary in that order, with one shared cleanup for a step that fails. The name Write builds is
 * the pattern TemporaryOwner parses, so the two must change together. Both paths report to
 * SaveJournal, and _buffer, _temporary and _failedWrites live on between writes.
 */
#include "game/framework/SaveFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "game/framework/SaveCodec.h"
#include "game/framework/SaveJournal.h"

namespace stickfall {
namespace {

// A save file is under a kilobyte; anything far larger is not one, and is not read into memory.
constexpr std::uintmax_t maxFileBytes = 1 << 20;

// Loops because write(2) may accept only part of the data: with 612 bytes to send and 200 taken,
// the next pass starts at byte 200 with 412 left. A call interrupted by a signal is retried; on
// another error errno stays as set, and Write's failure handler reads it.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= size_t(written);
  }
  return true;
}

// Numbers the temporaries of one process, so writes from two SaveFile objects never collide either.
std::atomic<uint64_t> temporaryCount{0};

// The process that made a temporary "<save>.<pid>.<n>.tmp", or 0 when the name is not one.
long TemporaryOwner(std::string_view name, std::string_view saveName) {
  // With the save name "save.data", "save.data.4321.7.tmp" peels to ".4321.7" and then "4321.7":
  // owner 4321, count "7". "save.data.tmp" peels to nothing and gives 0, so the sweep tests that
  // name by itself.
  if (!name.starts_with(saveName) || !name.ends_with(".tmp")) return 0;
  name.remove_prefix(saveName.size());
  name.remove_suffix(4);
  if (!name.starts_with('.')) return 0;
  name.remove_prefix(1);
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return 0;
  long pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dot, pid);
  // The whole part before the dot must be a positive number: kill takes zero and negative ids as
  // process groups.
  if (error != std::errc() || end != name.data() + dot || pid <= 0) return 0;
  const std::string_view count = name.substr(dot + 1);
  if (count.empty() || count.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return pid;
}

// Signal 0 delivers nothing and only tests for the process. ESRCH alone means gone; EPERM means it
// exists under another user.
bool ProcessIsGone(long pid) { return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

std::filesystem::path SaveFile::DefaultPath() { return sf::DataFolder::Path() / fileName; }

bool SaveFile::ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& out,
                         std::string& problem) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    problem = error.message();
    return false;
  }
  if (size > maxFileBytes) {
    problem = "it is " + std::to_string(size) + " bytes long";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An unopened stream also yields zero bytes, which would match an empty file's size, hence
  // is_open. A size difference means a short read or a file that changed since it was measured.
  if (!in.is_open() || out.size() != size) {
    problem = "it cannot be read";
    return false;
  }
  return true;
}

// _path is declared before _pathText and _folder, so it is ready when they read it. A bare file
// name has an empty parent path, which cannot be opened as a folder, so "." stands in.
SaveFile::SaveFile(std::filesystem::path path)
    : _path(std::move(path)),
      _pathText(_path.string()),
      _folder(_path.has_parent_path() ? _path.parent_path() : std::filesystem::path(".")) {
  _buffer.reserve(SaveCodec::encodedSize);
  _temporary.reserve(_pathText.size() + 64);
}

int SaveFile::SweepStaleTemporaries() {
  const std::string saveName = _path.filename().string();
  const auto now = std::filesystem::file_time_type::clock::now();
  int removed = 0;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(_folder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    bool stale = name == saveName + ".tmp";
    if (!stale) {
      const long owner = TemporaryOwner(name, saveName);
      if (owner == 0) continue;
      std::error_code timeError;
      const auto written = std::filesystem::last_write_time(it->path(), timeError);
      // The age test catches a temporary whose process id now belongs to another program. When the
      // time cannot be read, only a vanished owner makes it stale.
      stale = ProcessIsGone(owner) || (!timeError && now - written > std::chrono::minutes(1));
    }
    std::error_code removeError;
    if (stale && it->is_regular_file(removeError) && std::filesystem::remove(it->path(), removeError)) {
      ++removed;
    }
  }
  if (removed > 0) {
    sf::Log::Info("Removed " + std::to_string(removed) + " temporary file" +
                  (removed == 1 ? "" : "s") + " left in " + _folder.string() +
                  " by save writes that never finished.");
  }
  return removed;
}

SaveData SaveFile::Load() {
  SweepStaleTemporaries();
  std::error_code error;
  if (!std::filesystem::exists(_path, error)) {
    SaveJournal::LoadedNothing();
    return SaveData{};
  }

  std::string problem;
  std::vector<uint8_t> bytes;
  SaveCodec::Decoded decoded;
  if (ReadBytes(_path, bytes, problem)) {
    decoded = SaveCodec::Decode(bytes);
    if (!decoded.ok) problem = decoded.error;
  }
  if (!problem.empty()) {
    const std::filesystem::path aside = MoveAside();
    sf::Log::Warning("The save file " + _path.string() + " is not a save record (" + problem +
                     "); " +
                     (aside.empty() ? std::string("it is left where it is")
                                    : "it was moved to " + aside.string()) +
                     " and the game starts on a new record.");
    SaveJournal::LoadedNothing();
    return SaveData{};
  }
  SaveJournal::Loaded(bytes);
  if (decoded.itemsInFile != SaveData::itemCount) {
    sf::Log::Warning("The save file " + _path.string() + " held " +
                     (decoded.itemsInFile < 0 ? std::string("no")
                                              : std::to_string(decoded.itemsInFile)) +
                     " board entries instead of 9; the board uses 9: missing ones are empty cells, "
                     "extra ones are dropped.");
  }
  return decoded.record;
}

std::filesystem::path SaveFile::MoveAside() {
  std::error_code error;
  std::filesystem::path aside = _path.string() + ".bad";
  // Renaming onto an existing file would replace it, so files set aside earlier are kept by
  // counting up to the first free name.
  for (int n = 1; std::filesystem::exists(aside, error); ++n) {
    aside = _path.string() + ".bad." + std::to_string(n);
  }
  std::filesystem::rename(_path, aside, error);
  if (error) {
    sf::Log::Error("Cannot move the save file " + _path.string() + " aside: " + error.message());
    return {};
  }
  return aside;
}

bool SaveFile::Write(const SaveData& record) {
  SaveCodec::Encode(record, _buffer);
  SaveJournal::Writing(_buffer);
  // Any failure drops the temporary file, so the save file itself is never touched half-way.
  std::string& temporary = _temporary;
  const auto fail = [this, &temporary](int fd, const char* step) {
    // Saved first, because close, unlink and logging may change errno before the message is built.
    const int cause = errno;
    if (fd >= 0) ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
    SaveJournal::Failed(_buffer);
    if (_failedWrites++ == 0) {
      sf::Log::Error("Cannot write the save file " + _path.string() + " (" + step + ": " +
                     std::strerror(cause) + "); the progress is kept in memory only.");
    }
    return false;
  };
  // O_EXCL: the name is this write's alone. A name taken already (a leftover of a dead process
  // that had the same id) is skipped, never reused.
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    // Built in place in reserved room: a save during play allocates nothing.
    char digits[48];
    // A 64-bit id takes at most 20 characters, the dot one and the counter at most 20, so 41 of
    // the 48 are used.
    char* end = std::to_chars(digits, digits + 20, long(::getpid())).ptr;
    *end++ = '.';
    end = std::to_chars(end, digits + sizeof(digits), temporaryCount.fetch_add(1)).ptr;
    temporary.assign(_pathText);
    temporary.push_back('.');
    temporary.append(digits, end);
    temporary.append(".tmp");
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    temporary.clear();  // not ours: never unlink a name another writer holds
    return fail(-1, "create");
  }
  if (failWritesWith != 0) {
    errno = failWritesWith;
    return fail(fd, "write");
  }
  if (!WriteAll(fd, _buffer.data(), _buffer.size())) return fail(fd, "write");
  // The contents must be on disk before the rename; otherwise a crash could leave the save name on
  // an incomplete file.
  if (::fsync(fd) != 0) return fail(fd, "flush");
  // From here on fail gets -1, so the descriptor is not closed twice.
  if (::close(fd) != 0) return fail(-1, "close");
  if (::rename(temporary.c_str(), _path.c_str()) != 0) return fail(-1, "rename");
  // The rename itself is only durable once the folder's entry is on disk.
  const int folder = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  if (_failedWrites > 0) {
    sf::Log::Info("The save file " + _path.string() + " is written again, after " +
                  std::to_string(_failedWrites) + " failed write" + (_failedWrites == 1 ? "" : "s") +
                  ".");
    _failedWrites = 0;
  }
  return true;
}

}  // namespace stickfall
