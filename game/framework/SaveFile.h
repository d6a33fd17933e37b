#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/framework/SaveData.h"

namespace stickfall {

// The save file on disk. Loading never loses progress and writing never leaves a half-written
// file: a file that cannot be decoded is moved aside rather than overwritten later, and a write
// goes to a temporary file in the same folder that is flushed to disk and then renamed over the
// save file, so a crash leaves either the old record or the new one.
//
// Each write makes its own temporary, "save.data.<pid>.<n>.tmp", created exclusively: the game and
// a `stickfall save` run writing at once never share one. A write that was killed leaves its
// temporary behind; loading sweeps those (see SweepStaleTemporaries).
class SaveFile {
 public:
  static constexpr const char* fileName = "save.data";

  // The save file in the data folder (engine/core/DataFolder.h).
  static std::filesystem::path DefaultPath();

  // Reads a whole file that could be a save file. False, with the reason in `problem`, when it
  // cannot be read or is far too large to be one.
  static bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& out,
                        std::string& problem);

  explicit SaveFile(std::filesystem::path path);

  const std::filesystem::path& Path() const { return _path; }

  // The stored record, or a new one when there is no file. A file that cannot be decoded is
  // renamed to "<name>.bad" (or .bad.1, .bad.2 ... when earlier ones exist) with a warning, and a
  // new record is returned.
  SaveData Load();

  // Removes temporaries left in the folder by writes that never finished: those whose process is
  // gone, those older than a minute (a write takes milliseconds), and the single shared name
  // "save.data.tmp" older versions used. Returns how many were removed.
  int SweepStaleTemporaries();

  // Replaces the file with `record`. A failure leaves the previous file as it was; the caller goes
  // on with the record it holds. True when the record reached the disk. The first failure is
  // logged as an error and the ones after it are not (a full disk or a read-only folder fails
  // every write, and the coins are saved many times a level); the first write that works again
  // says so in one line.
  bool Write(const SaveData& record);

  // Tests only: with an error number here (ENOSPC, as a full disk gives), every write fails at its
  // write step with it, after its temporary file was made, as a real failure there would.
  static inline int failWritesWith = 0;

 private:
  std::filesystem::path MoveAside();

  std::filesystem::path _path;
  std::string _pathText;
  std::string _temporary;  // the name of the write under way
  std::filesystem::path _folder;
  std::vector<uint8_t> _buffer;
  int _failedWrites = 0;  // in a row, since the last write that reached the disk
};

}  // namespace stickfall
