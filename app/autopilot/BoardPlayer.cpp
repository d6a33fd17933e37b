#include "app/autopilot/BoardPlayer.h"

#include "app/autopilot/GameView.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/flow/SettingsScript.h"
#include "game/framework/SA.h"
#include "game/merge/CellObject.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeManager.h"
#include "game/merge/WeaponBtn.h"

namespace stickfall {
namespace {

constexpr int kTopType = MergeItem::kTypeCount - 1;  // the last type merges into nothing

// Half way up a piece's pick-up box: pressed at its foot, the ray from the camera would meet the
// piece on the cell in front first.
constexpr float kPressHeight = 0.5f;

// The type standing on a cell, or -1; a piece merged away (switched off) or lifted is none.
int TypeOn(const GridCell* cell, glm::vec2& press, glm::vec3& place, const sf::Camera* camera) {
  if (cell == nullptr) return -1;
  place = cell->transform().position();
  const CellObject* piece = cell->cellObject.Get();
  if (piece == nullptr || !piece->gameObject().activeInHierarchy() || piece->dragging()) return -1;
  const MergeItem* item = piece->GetComponent<MergeItem>();
  if (item == nullptr || item->itemType == MergeItem::ItemType::empty) return -1;
  if (camera != nullptr) {
    press = glm::vec2(camera->WorldToScreenPoint(piece->transform().TransformPoint({0, kPressHeight, 0})));
  }
  return static_cast<int>(item->itemType);
}

}  // namespace

void BoardPlayer::Reset() {
  _last = Action::None;
  _merges = 0;
  _failures = 0;
}

BoardPlayer::Board BoardPlayer::Read() {
  Board board;
  board.types.fill(-1);
  board.coins = SA::SaveData.coins;
  const MergeManager* manager = MergeManager::scr.Get();
  if (manager == nullptr) return board;
  const sf::Camera* camera = sf::Camera::main();
  const size_t cells = std::min<size_t>(manager->cells.size(), kWeaponSlot);
  for (size_t k = 0; k < cells; ++k) {
    board.types[k] = TypeOn(manager->cells[k].Get(), board.press[k], board.place[k], camera);
  }
  board.types[kWeaponSlot] = TypeOn(manager->selectedCell.Get(), board.press[kWeaponSlot],
                                    board.place[kWeaponSlot], camera);
  for (const int type : board.types) board.pieces += type >= 0 ? 1 : 0;
  return board;
}

BoardPlayer::Plan BoardPlayer::Carry(Action action, const Board& board, size_t from, size_t to) {
  Plan plan{action, board.press[from], board.press[from]};
  const MergeManager* manager = MergeManager::scr.Get();
  const GridCell* cell = from == kWeaponSlot ? manager->selectedCell.Get() : manager->cells[from].Get();
  const CellObject* piece = cell != nullptr ? cell->cellObject.Get() : nullptr;
  const sf::Transform* parent = piece != nullptr ? piece->transform().parent() : nullptr;
  // A finger's pixel moves the piece mulX * sens * slipMultiplier along the parent's x (and the
  // same with mulY along its z).
  const glm::vec2 perPixel(SettingsScript::mulX * SettingsScript::sens * manager->slipMultiplier,
                           SettingsScript::mulY * SettingsScript::sens * manager->slipMultiplier);
  if (parent == nullptr || perPixel.x <= 0 || perPixel.y <= 0) return plan;
  const glm::vec3 way = parent->InverseTransformPoint(board.place[to]) - piece->transform().localPosition();
  plan.to = plan.from + glm::vec2(way.x / perPixel.x, way.z / perPixel.y);
  return plan;
}

BoardPlayer::Plan BoardPlayer::Next(const GameView& view, bool merge) {
  const Board board = Read();
  if (_last != Action::None) {
    if (_last == Action::Merge && board.pieces < _before.pieces) ++_merges;
    if (board == _before) ++_failures;
    _last = Action::None;
  }
  Plan plan;
  plan.action = Action::Start;
  plan.from = view.start.Centre();
  const MergeManager* manager = MergeManager::scr.Get();
  if (_failures >= 3 || manager == nullptr) return plan;

  // With the last weapon armed nothing on the board can ever reach the avatar: a player stops
  // buying and starts, and the coins are kept.
  const int weapon = board.types[kWeaponSlot];
  if (weapon >= kTopType) return plan;

  int empty = -1;
  const size_t cells = std::min<size_t>(manager->cells.size(), kWeaponSlot);
  for (size_t k = 0; k < cells && empty < 0; ++k) empty = board.types[k] < 0 ? static_cast<int>(k) : -1;
  const WeaponBtn* shop = view.buyButton.Get();
  if (empty >= 0 && view.buy.Shown() && shop != nullptr && board.coins >= shop->price()) {
    plan = {Action::Buy, view.buy.Centre(), view.buy.Centre()};
    Done(plan, board);
    return plan;
  }

  if (merge) {
    // The lowest equal pair on the board, else a board piece equal to the weapon: that merge
    // lands on the weapon cell and arms the avatar with the type above.
    for (int type = 0; type < kTopType; ++type) {
      int first = -1;
      for (size_t k = 0; k < cells; ++k) {
        if (board.types[k] != type) continue;
        if (first < 0) {
          first = static_cast<int>(k);
          continue;
        }
        plan = Carry(Action::Merge, board, k, static_cast<size_t>(first));
        Done(plan, board);
        return plan;
      }
    }
    for (size_t k = 0; k < cells && weapon >= 0 && weapon < kTopType; ++k) {
      if (board.types[k] != weapon) continue;
      plan = Carry(Action::Merge, board, k, kWeaponSlot);
      Done(plan, board);
      return plan;
    }
  }

  int best = -1;
  for (size_t k = 0; k < cells; ++k) {
    if (board.types[k] > weapon && (best < 0 || board.types[k] > board.types[static_cast<size_t>(best)])) {
      best = static_cast<int>(k);
    }
  }
  if (best >= 0 && weapon >= 0) {
    plan = Carry(Action::Arm, board, static_cast<size_t>(best), kWeaponSlot);
    Done(plan, board);
    return plan;
  }
  return plan;
}

}  // namespace stickfall
