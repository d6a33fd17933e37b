/*
 * Decides what happens when one piece is dropped on another. On the grid two equal pieces become
 * one of the next type; on the weapon cell they merge or else trade places, and the avatar is
 * rearmed. A merge removes both old pieces before the new one is placed in the target's cells, and
 * each change ends in MergeManager::BoardChanged so that the record follows the board.
 */
#include "game/merge/MergeItem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/services/SoundService.h"
#include "game/flow/TutorialScript.h"
#include "game/framework/SA.h"
#include "game/merge/CanvasWeapon.h"
#include "game/merge/CellObject.h"
#include "game/merge/CellWeapon.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeManager.h"

namespace stickfall {

void MergeItem::Upgrade() {
  auto* dragged = GetComponent<CellObject>();
  CellObject* target = dragged != nullptr ? dragged->DropCell() : nullptr;
  auto* targetItem = target != nullptr ? target->GetComponent<MergeItem>() : nullptr;
  MergeManager* board = MergeManager::scr.Get();
  if (targetItem == nullptr || board == nullptr) return;

  CellWeapon* weaponCell = nullptr;
  // The first cell below the piece picks the rule: one with a CellWeapon component is the weapon
  // cell.
  if (!dragged->belowCells.empty() && dragged->belowCells[0]) {
    weaponCell = dragged->belowCells[0]->GetComponent<CellWeapon>();
  }
  // A piece whose upgradeType is empty is at the top and cannot merge, even with its equal.
  const bool mergeable = targetItem->itemType == itemType && upgradeType != ItemType::empty;

  if (weaponCell == nullptr) {
    if (!mergeable) return;  // already back in its own cell
    // A copy, so the list does not depend on the target once RemoveBoth has retired it.
    const std::vector<sf::Ref<GridCell>> targetCells = target->currentCells;
    RemoveBoth(*dragged, *target, *board);
    InstantiateWeapon(targetCells);
    TutorialScript::PiecesMerged(!targetCells.empty() && targetCells[0]
                                     ? &targetCells[0]->gameObject()
                                     : nullptr);
    board->BoardChanged();
    return;
  }

  ItemType weapon = itemType;
  if (mergeable) {
    const std::vector<sf::Ref<GridCell>> targetCells = target->currentCells;
    RemoveBoth(*dragged, *target, *board);
    InstantiateWeaponSelectWeapon(targetCells);
    weapon = upgradeType;
  } else {
    // The two change places, whatever their types: a lower piece replaces a higher weapon.
    const std::vector<sf::Ref<GridCell>> draggedCells = dragged->currentCells;
    const std::vector<sf::Ref<GridCell>> targetCells = target->currentCells;
    dragged->SetCells(nullptr);
    target->Add(draggedCells);
    target->transform().SetLocalPosition(board->MidPoint(target->currentCells));
    dragged->Add(targetCells);
    dragged->transform().SetLocalPosition(board->MidPoint(dragged->currentCells));
    // Draggability goes with the cell: the piece now on the weapon cell is locked, the one sent to
    // the grid is freed.
    dragged->canDragging = false;
    target->canDragging = true;
    // Read after both moves, so each piece remembers its new place and not its old one.
    dragged->SetLastPosition(dragged->transform().localPosition());
    target->SetLastPosition(target->transform().localPosition());
  }
  // Sets weaponLevel before BoardChanged marks the record, so both reach the file together.
  weaponCell->ChangePlayerWeapon(weapon);
  board->BoardChanged();
}

// The objects are only made inactive, and a cell still counts an inactive piece, so the dragged
// piece gives up its cells explicitly.
void MergeItem::RemoveBoth(CellObject& dragged, CellObject& target, MergeManager& board) {
  dragged.gameObject().SetActive(false);
  dragged.SetCells(nullptr);
  target.gameObject().SetActive(false);
  board.Remove(dragged);
  board.Remove(target);
}

void MergeItem::UnlockControl(ItemType type) {
  int32_t& unlockLevel = SA::SaveData.unlockLevel;
  if (unlockLevel > 6) return;
  const int number = static_cast<int>(type);
  // With unlockLevel 2, a merge into type4 (number 3) is announced and the level becomes 3; one
  // into type3 (number 2) is not.
  if (unlockLevel >= number) return;
  if (CanvasWeapon* screen = CanvasWeapon::scr.Get()) {
    screen->UnlockWeapon(number);
  } else {
    sf::Log::Warning("MergeItem: no weapon-unlock screen in the scene to announce weapon " +
                     std::to_string(number));
  }
  ++unlockLevel;
}

void MergeItem::InstantiateWeapon(const std::vector<sf::Ref<GridCell>>& gridCell) {
  UnlockControl(upgradeType);
  MergeManager* board = MergeManager::scr.Get();
  const auto number = static_cast<size_t>(upgradeType);
  if (board == nullptr || number >= board->cellObjectPrefabs.size()) return;
  sf::SoundService::Current().Play("Merge");
  board->AddObject(board->cellObjectPrefabs[number], gridCell, true);
}

void MergeItem::InstantiateWeaponSelectWeapon(const std::vector<sf::Ref<GridCell>>& gridCell) {
  UnlockControl(upgradeType);
  MergeManager* board = MergeManager::scr.Get();
  const auto number = static_cast<size_t>(upgradeType);
  if (board == nullptr || number >= board->cellObjectPrefabs.size()) return;
  sf::SoundService::Current().Play("Merge");
  // Not draggable, unlike the piece InstantiateWeapon places on the grid.
  board->AddObject(board->cellObjectPrefabs[number], gridCell, false);
}

}  // namespace stickfall
