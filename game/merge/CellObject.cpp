#include "game/merge/CellObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventSystem.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeManager.h"
#include "game/shooting/DeltaScript.h"

namespace stickfall {

void CellObject::OnStart() {
  tr = &transform();
  _moveVector = _lastPosition = tr->localPosition();
}

size_t CellObject::CellsCovered() const {
  const int n = static_cast<int>(cellSize.x);
  const int m = static_cast<int>(cellSize.y);
  return n > 0 && m > 0 ? static_cast<size_t>(n * m) : 0;
}

bool CellObject::DragLost() const {
  if (!draggingThis) return false;
  const auto* pointers = engine().FindSystem<sf::PointerEventSystem>();
  return pointers != nullptr && !pointers->IsDragging(_pointerId);
}

void CellObject::OnUpdate() {
  if (DragLost()) Place();
  if (canDragging && draggingThis) tr->SetLocalPosition(_moveVector);
}

void CellObject::OnDisable() {
  if (!draggingThis) return;
  // Disabled mid-drag (a panel, the scene closing): back into its own cells, so the board can
  // drag again. No merge and no save from here: the scene may be coming down around it.
  draggingThis = false;
  if (MergeManager* board = MergeManager::scr.Get()) board->draggingObject = false;
  GoBack();
}

void CellObject::OnBeginDrag(const sf::PointerEventData& data) {
  MergeManager* board = MergeManager::scr.Get();
  if (!canDragging || board == nullptr || board->draggingObject) return;
  _dropData = nullptr;
  if (!currentCells.empty()) SetCells(nullptr);
  board->draggingObject = true;
  draggingThis = true;
  _pointerId = data.pointerId;
}

void CellObject::OnDrag(const sf::PointerEventData&) {
  if (!draggingThis || !canDragging) return;
  MergeManager* board = MergeManager::scr.Get();
  if (board == nullptr) return;
  const glm::vec3 v = transform().localPosition();
  const DeltaScript* delta = DeltaScript::scr.Get();
  const float dx = delta != nullptr ? delta->deltaX : 0;
  const float dy = delta != nullptr ? delta->deltaY : 0;
  const float m = board->slipMultiplier;
  _moveVector = {v.x + dx * m, 1, v.z + dy * m};
  board->GetCells(*this, tempCells);
  if (tempCells.size() >= CellsCovered()) belowCells = tempCells;
}

void CellObject::OnEndDrag(const sf::PointerEventData&) {
  if (canDragging && draggingThis) Place();
}

void CellObject::OnDrop(const sf::PointerEventData&) {}

void CellObject::Place() {
  draggingThis = false;
  MergeManager* board = MergeManager::scr.Get();
  if (board != nullptr) board->draggingObject = false;
  if (board == nullptr || belowCells.size() < CellsCovered()) {
    GoBack();
    return;
  }
  transform().SetLocalPosition(board->MidPoint(belowCells));
  for (const sf::Ref<GridCell>& cell : belowCells) {
    CellObject* other = cell ? cell->cellObject.Get() : nullptr;
    // Its own cells were released for the drag, so whoever holds a cell below is another piece.
    if (other != nullptr && other != this) {
      _dropCell = other;
      GoBack();
      dropEvent.Invoke();
      return;
    }
  }
  _lastPosition = transform().localPosition();
  currentCells = belowCells;
  SetCells(this);
  board->BoardChanged();
}

void CellObject::GoBack() {
  transform().SetLocalPosition(_lastPosition);
  bool taken = false;
  for (const sf::Ref<GridCell>& cell : currentCells) {
    if (cell && cell->cellObject && cell->cellObject.Get() != this) taken = true;
  }
  if (!taken) {
    SetCells(this);
    return;
  }
  // Another piece stands where this one came from: it takes a free cell rather than
  // overwriting that piece (two pieces in one cell lose one at the next level).
  currentCells.clear();
  MergeManager* board = MergeManager::scr.Get();
  const auto free = board != nullptr ? board->GetFirstEmptyCells(cellSize) : std::nullopt;
  if (!free) {
    sf::Log::Warning("CellObject: " + gameObject().name + " has no free cell to go back to");
    return;
  }
  Add(*free);
  _lastPosition = board->MidPoint(currentCells);
  transform().SetLocalPosition(_lastPosition);
}

void CellObject::SetCells(CellObject* piece) {
  for (const sf::Ref<GridCell>& cell : currentCells) {
    if (cell) cell->cellObject = piece;
  }
}

void CellObject::Add(const std::vector<sf::Ref<GridCell>>& cells) {
  currentCells = cells;
  for (const sf::Ref<GridCell>& cell : currentCells) {
    if (cell) cell->cellObject = this;
  }
}

}  // namespace stickfall
