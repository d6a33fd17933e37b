#include "game/framework/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "game/framework/SaveCodec.h"

namespace stickfall {
namespace {

// A save file is under a kilobyte; anything far larger is not one, and is not read into memory.
constexpr std::uintmax_t maxFileBytes = 1 << 20;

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
  if (!in.is_open() || out.size() != size) {
    problem = "it cannot be read";
    return false;
  }
  return true;
}

SaveFile::SaveFile(std::filesystem::path path)
    : _path(std::move(path)),
      _temporary(_path.string() + ".tmp"),
      _folder(_path.has_parent_path() ? _path.parent_path() : std::filesystem::path(".")) {
  _buffer.reserve(SaveCodec::encodedSize);
}

SaveData SaveFile::Load() {
  std::error_code error;
  if (!std::filesystem::exists(_path, error)) return SaveData{};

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
    return SaveData{};
  }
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
  // Any failure drops the temporary file, so the save file itself is never touched half-way.
  const auto fail = [this](int fd, const char* step) {
    const int cause = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(_temporary.c_str());
    sf::Log::Error("Cannot write the save file " + _path.string() + " (" + step + ": " +
                   std::strerror(cause) + "); the progress is kept in memory only.");
    return false;
  };
  const int fd = ::open(_temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(-1, "create");
  if (!WriteAll(fd, _buffer.data(), _buffer.size())) return fail(fd, "write");
  if (::fsync(fd) != 0) return fail(fd, "flush");
  if (::close(fd) != 0) return fail(-1, "close");
  if (::rename(_temporary.c_str(), _path.c_str()) != 0) return fail(-1, "rename");
  // The rename itself is only durable once the folder's entry is on disk.
  const int folder = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace stickfall
