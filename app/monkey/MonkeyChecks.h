#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/framework/SaveData.h"

namespace sf {
class Engine;
}

namespace stickfall {

class MergeManager;

// What must hold after every frame of the game, whatever was pressed: read from the game as it
// stands (the board, the record in memory, the save file on disk, the log), never changed.
//
// - Each active piece of the board stands in exactly one cell, and each cell names at most one
//   active piece, which stands in it (a piece being dragged has let go of its cell).
// - The weapon cell holds exactly one piece, whose type is the record's weaponLevel.
// - The record's coins are never below 0; weaponLevel, unlockLevel and every Items entry are in
//   range, and Items is the board (entry k: the piece on cell k).
// - Each time the save file changes it decodes, to a record in range.
// - No error line is logged.
class MonkeyChecks {
 public:
  // Watches the log from here on.
  MonkeyChecks() = default;

  // The first rule broken after the frame just played, as "check: what", or empty.
  std::string Check(sf::Engine& engine);

  // Save file writes seen, and the warnings logged so far (distinct texts, counted).
  uint64_t saveWrites() const { return _saveWrites; }
  const std::map<std::string, uint64_t>& warnings() const { return _warnings; }

  // The rules on one record: empty when every field is in range.
  static std::string RecordProblem(const SaveData& record);
  // The rules on the board and the record it is saved into: empty when they hold.
  static std::string BoardProblem(const MergeManager& board, const SaveData& record);

 private:
  std::string CheckLog();
  std::string CheckSaveFile();

  sf::LogCapture _log;
  std::map<std::string, uint64_t> _warnings;
  std::filesystem::path _savePath;
  // The save file as last seen: every write replaces it by a rename, so its inode changes.
  bool _saveSeen = false;
  ino_t _saveInode = 0;
  int64_t _saveModified = 0;
  int64_t _saveSize = -1;
  uint64_t _saveWrites = 0;
  std::vector<uint8_t> _bytes;
  // A board is checked from the frame after it appeared: a scene's components start in the
  // frame after its load, so the first look would see its weapon cell still empty.
  sf::Ref<MergeManager> _board;
};

}  // namespace stickfall
