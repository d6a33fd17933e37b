#pragma once

#include <filesystem>
#include <string>

namespace sf {

// The player's sound choices, kept in their own small file in the data folder ("sound.json",
// beside the save record but not in it): the volume and the off switch.
struct SoundSettings {
  static constexpr const char* fileName = "sound.json";
  static constexpr float volumeStep = 0.1f;

  float volume = 0.8f;  // 0..1
  bool enabled = true;

  bool operator==(const SoundSettings&) const = default;

  // The file in the data folder (engine/core/DataFolder.h).
  static std::filesystem::path DefaultPath();

  // The stored choices; the defaults when there is no file. A file that cannot be read as
  // settings is reported with a warning and the defaults are used (it is rewritten on the next
  // change). A volume outside 0..1 is clamped.
  static SoundSettings Load(const std::filesystem::path& path);

  // Replaces the file through a temporary in the same folder that is flushed and renamed, so a
  // crash leaves the old file or the new one. A failure is logged; true when written.
  bool Write(const std::filesystem::path& path) const;
};

}  // namespace sf
