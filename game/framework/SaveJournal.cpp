#include "game/framework/SaveJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace stickfall::SaveJournal {
namespace {

// The journal's descriptor, opened on first use: -1 when no journal was asked for or it cannot
// be opened (said once).
int Descriptor() {
  static const int fd = [] {
    const char* path = std::getenv("STICKFALL_SAVE_JOURNAL");
    if (path == nullptr || *path == '\0') return -1;
    const int opened = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (opened < 0) {
      sf::Log::Error(std::string("Cannot open the save journal ") + path + " (STICKFALL_SAVE_JOURNAL): " +
                     std::strerror(errno));
    }
    return opened;
  }();
  return fd;
}

// One line in one write, built on the stack: a save during play allocates nothing.
void Append(const char* word, const uint8_t* bytes, size_t size, bool digest) {
  const int fd = Descriptor();
  if (fd < 0) return;
  char line[48];
  size_t length = std::strlen(word);
  std::memcpy(line, word, length);
  line[length++] = ' ';
  if (digest) {
    const uint64_t value = Digest({bytes, size});
    static constexpr char hex[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4) line[length++] = hex[(value >> shift) & 0xf];
  } else {
    std::memcpy(line + length, "new", 3);
    length += 3;
  }
  line[length++] = '\n';
  while (::write(fd, line, length) < 0 && errno == EINTR) {
  }
}

}  // namespace

uint64_t Digest(std::span<const uint8_t> bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

void Loaded(std::span<const uint8_t> bytes) { Append("load", bytes.data(), bytes.size(), true); }
void LoadedNothing() { Append("load", nullptr, 0, false); }
void Writing(std::span<const uint8_t> bytes) { Append("write", bytes.data(), bytes.size(), true); }
void Failed(std::span<const uint8_t> bytes) { Append("failed", bytes.data(), bytes.size(), true); }

}  // namespace stickfall::SaveJournal
