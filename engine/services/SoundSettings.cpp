/*
 * Reads and writes the sound choices as a small JSON object. Load takes both values or neither:
 * one missing or mistyped key gives the defaults for both. Write creates, fills, flushes and
 * closes a temporary, then renames it over the target, so a failed step leaves the old file
 * untouched.
 */
#include "engine/services/SoundSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace sf {

std::filesystem::path SoundSettings::DefaultPath() { return DataFolder::Path() / fileName; }

SoundSettings SoundSettings::Load(const std::filesystem::path& path) {
  SoundSettings settings;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return settings;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: malformed text yields a discarded value, which is not
  // an object and so fails the check below.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  const auto volume = json.is_object() ? json.find("volume") : json.end();
  const auto enabled = json.is_object() ? json.find("enabled") : json.end();
  if (!json.is_object() || volume == json.end() || !volume->is_number() ||
      enabled == json.end() || !enabled->is_boolean()) {
    Log::Warning("The sound settings " + path.string() +
                 " are not {\"volume\": 0..1, \"enabled\": true or false}; the defaults are used");
    return settings;
  }
  settings.volume = std::clamp(volume->get<float>(), 0.0f, 1.0f);
  settings.enabled = enabled->get<bool>();
  return settings;
}

bool SoundSettings::Write(const std::filesystem::path& path) const {
  nlohmann::ordered_json json;
  // Rounded to the step, so the file reads 0.7 and not 0.699999988.
  json["volume"] = std::round(volume * 100.0) / 100.0;
  json["enabled"] = enabled;
  const std::string text = json.dump(2) + "\n";
  const std::string temporary = path.string() + "." + std::to_string(::getpid()) + ".tmp";
  const auto fail = [&](int fd, const char* step) {
    // Saved first, because close and unlink may overwrite errno before the message is built.
    const int cause = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    Log::Error("Cannot write the sound settings " + path.string() + " (" + step + ": " +
               std::strerror(cause) + "); they are kept for this run only.");
    return false;
  };
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(-1, "create");
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return fail(fd, "write");
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    done += size_t(written);
  }
  if (::fsync(fd) != 0) return fail(fd, "flush");
  // Passes -1 after a failed close so that fail does not close the descriptor a second time.
  if (::close(fd) != 0) return fail(-1, "close");
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(-1, "rename");
  return true;
}

}  // namespace sf
