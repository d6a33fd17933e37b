/*
 * Tests the game's state after a frame and returns the first problem as a sentence, or an empty
 * string if there is none. Check runs the tests in a fixed order: new log lines, the save file,
 * the live record, then the board against that record. Between calls it keeps the save file's last
 * seen state, the warning counts and the board last seen, so a call looks mostly at what changed
 * since the one before.
 */
#include "app/monkey/MonkeyChecks.h"

#include <sys/stat.h>

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/framework/SA.h"
#include "game/framework/SaveCodec.h"
#include "game/framework/SaveFile.h"
#include "game/merge/CellObject.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeManager.h"

namespace stickfall {
namespace {

constexpr int kTopType = MergeItem::kTypeCount - 1;
// Distinct warning texts kept for the run's report; later ones are only counted under "...".
constexpr size_t kWarningTexts = 40;

std::string Name(const CellObject& piece) { return "\"" + piece.gameObject().name + "\""; }

// The -1 for a piece without a MergeItem matches no record that passed RecordProblem, so such a
// piece shows up as a type mismatch.
int TypeOf(const CellObject& piece) {
  const MergeItem* item = piece.GetComponent<MergeItem>();
  return item != nullptr ? static_cast<int>(item->itemType) : -1;
}

}  // namespace

// Serves both the live record and one decoded from the save file, so it tests only ranges and
// needs no board. Inactive entries are skipped: their indexes may hold anything.
std::string MonkeyChecks::RecordProblem(const SaveData& record) {
  if (record.coins < 0) return "coins: " + std::to_string(record.coins) + " is below 0";
  if (record.weaponLevel < 0 || record.weaponLevel > kTopType) {
    return "weaponLevel: " + std::to_string(record.weaponLevel) + " is not 0 to " +
           std::to_string(kTopType);
  }
  if (record.unlockLevel < 0 || record.unlockLevel > kTopType) {
    return "unlockLevel: " + std::to_string(record.unlockLevel) + " is not 0 to " +
           std::to_string(kTopType);
  }
  for (size_t k = 0; k < record.Items.size(); ++k) {
    const WeaponItems& item = record.Items[k];
    if (!item.isActive) continue;
    const std::string entry = "Items[" + std::to_string(k) + "]: ";
    // An active entry has to name its own position: Items[3] with cellIndex 5 gives "Items[3]:
    // names cell 5".
    if (item.cellIndex != static_cast<int32_t>(k)) {
      return entry + "names cell " + std::to_string(item.cellIndex);
    }
    if (item.itemIndex < 0 || item.itemIndex > kTopType) {
      return entry + "names piece type " + std::to_string(item.itemIndex);
    }
  }
  return {};
}

// A piece's place is held by the piece's currentCells, the cell's cellObject, the board's list and
// the record; this compares them all. Items must have at least kCellCount entries, as they are
// indexed without a test.
std::string MonkeyChecks::BoardProblem(const MergeManager& board, const SaveData& record) {
  // The ten cells: the nine of the grid, then the weapon cell.
  std::array<const GridCell*, MergeManager::kCellCount + 1> cells{};
  for (size_t k = 0; k < board.cells.size() && k < MergeManager::kCellCount; ++k) {
    cells[k] = board.cells[k].Get();
  }
  const GridCell* weaponCell = board.selectedCell.Get();
  cells[MergeManager::kCellCount] = weaponCell;
  const auto cellName = [&](const GridCell* cell) {
    if (cell == weaponCell) return std::string("the weapon cell");
    for (size_t k = 0; k < MergeManager::kCellCount; ++k) {
      if (cells[k] == cell) return "cell " + std::to_string(k);
    }
    return std::string("a cell outside the board");
  };

  std::vector<CellObject*> all;
  board.gameObject().GetComponentsInChildren(all, true);
  std::array<const CellObject*, MergeManager::kCellCount + 1> standing{};
  for (const CellObject* piece : all) {
    // A piece merged away is switched off where it stood; it no longer counts.
    if (!piece->gameObject().activeSelf()) continue;
    if (piece->currentCells.size() != 1 || !piece->currentCells[0]) {
      return "piece " + Name(*piece) + " stands in " + std::to_string(piece->currentCells.size()) +
             " cells";
    }
    const GridCell* cell = piece->currentCells[0].Get();
    // The cell is not null here, so it cannot match a slot left empty. A slot equal to
    // cells.size() means it was not found.
    size_t slot = 0;
    while (slot < cells.size() && cells[slot] != cell) ++slot;
    if (slot == cells.size()) return "piece " + Name(*piece) + " stands in a cell outside the board";
    if (standing[slot] != nullptr) {
      return "pieces " + Name(*standing[slot]) + " and " + Name(*piece) + " both stand in " +
             cellName(cell);
    }
    standing[slot] = piece;
    const CellObject* named = cell->cellObject.Get();
    // A piece being dragged lets go of its cell until it is put down.
    if (named != piece && !(piece->dragging() && named == nullptr)) {
      return "piece " + Name(*piece) + " stands in " + cellName(cell) + ", which names " +
             (named != nullptr ? Name(*named) : std::string("no piece"));
    }
    bool listed = false;
    for (const sf::Ref<CellObject>& entry : board.objects) listed = listed || entry.Get() == piece;
    if (!listed) return "piece " + Name(*piece) + " is on the board but not in its list of pieces";
  }
  // The loop above went from pieces to cells; this one goes back from cells to pieces. If cell 4
  // still names a switched-off piece, that piece was skipped above, standing[4] is not that piece,
  // and the stale name is caught here.
  for (size_t slot = 0; slot < cells.size(); ++slot) {
    const GridCell* cell = cells[slot];
    if (cell == nullptr) continue;
    const CellObject* named = cell->cellObject.Get();
    if (named != nullptr && named != standing[slot]) {
      return cellName(cell) + " names piece " + Name(*named) + ", which " +
             (named->gameObject().activeSelf() ? "stands elsewhere" : "was merged away");
    }
  }

  const CellObject* weapon = standing[MergeManager::kCellCount];
  if (weaponCell == nullptr || weapon == nullptr || weapon->dragging()) {
    return "the weapon cell holds no piece";
  }
  if (TypeOf(*weapon) != record.weaponLevel) {
    return "the weapon cell holds type " + std::to_string(TypeOf(*weapon)) +
           " but the record's weaponLevel is " + std::to_string(record.weaponLevel);
  }
  for (size_t k = 0; k < MergeManager::kCellCount; ++k) {
    const CellObject* piece = standing[k];
    const WeaponItems& item = record.Items[k];
    const int type = piece != nullptr ? TypeOf(*piece) : -1;
    // Types are compared only where a piece stands, so an inactive entry with a leftover itemIndex
    // of 3 over an empty cell passes.
    if (item.isActive != (piece != nullptr) || (piece != nullptr && item.itemIndex != type)) {
      return "Items[" + std::to_string(k) + "] is " +
             (item.isActive ? "type " + std::to_string(item.itemIndex) : std::string("empty")) +
             " but cell " + std::to_string(k) + " holds " +
             (piece != nullptr ? "type " + std::to_string(type) : std::string("nothing"));
    }
  }
  return {};
}

// Reads on past the first error so that the warnings logged with it are still counted, then
// empties the log so the next call sees only new lines.
std::string MonkeyChecks::CheckLog() {
  std::string problem;
  for (const sf::LogLine& line : _log.Lines()) {
    if (line.level == sf::LogLevel::Error && problem.empty()) problem = "error logged: " + line.text;
    if (line.level != sf::LogLevel::Warning) continue;
    const auto known = _warnings.find(line.text);
    if (known != _warnings.end()) {
      ++known->second;
    } else {
      // With 40 texts stored, a new one goes under "...", which caps the map at 41 entries; texts
      // already known keep their own counts.
      ++_warnings[_warnings.size() < kWarningTexts ? line.text : std::string("...")];
    }
  }
  _log.Clear();
  return problem;
}

// The file is read and decoded only when its status differs from the last one seen. Its absence is
// a problem only once it has been seen. Several writes between two calls count as one.
std::string MonkeyChecks::CheckSaveFile() {
  if (_savePath.empty()) _savePath = SaveFile::DefaultPath();
  struct stat status {};
  if (::stat(_savePath.c_str(), &status) != 0) {
    return _saveSeen ? "save file: " + _savePath.string() + " is gone" : std::string();
  }
  const int64_t modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                           status.st_mtim.tv_nsec;
  // The inode is compared too, since a file replaced by renaming another over it can have the same
  // size and time.
  if (_saveSeen && status.st_ino == _saveInode && modified == _saveModified &&
      status.st_size == _saveSize) {
    return {};
  }
  // Stored before the file is read, so a bad file is reported once and not again until it changes.
  _saveSeen = true;
  _saveInode = status.st_ino;
  _saveModified = modified;
  _saveSize = status.st_size;
  ++_saveWrites;
  std::string problem;
  if (!SaveFile::ReadBytes(_savePath, _bytes, problem)) return "save file: cannot be read: " + problem;
  const SaveCodec::Decoded decoded = SaveCodec::Decode(_bytes);
  if (!decoded.ok) return "save file: does not decode: " + decoded.error;
  problem = RecordProblem(decoded.record);
  return problem.empty() ? problem : "save file: " + problem;
}

std::string MonkeyChecks::Check(sf::Engine& /*engine*/) {
  std::string problem = CheckLog();
  if (!problem.empty()) return problem;
  problem = CheckSaveFile();
  if (!problem.empty()) return problem;
  problem = RecordProblem(SA::SaveData);
  if (!problem.empty()) return "record: " + problem;
  MergeManager* board = MergeManager::scr.Get();
  // A board that has just appeared or been replaced is only remembered; its checks start with the
  // next call.
  if (board != _board.Get()) {
    _board = board;
    return {};
  }
  if (board == nullptr) return {};
  problem = BoardProblem(*board, SA::SaveData);
  return problem.empty() ? problem : "board: " + problem;
}

}  // namespace stickfall
