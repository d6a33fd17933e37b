/*
 * Mirrors a storage's magazine by comparing its counters every frame instead of being told of each
 * shot. Follow() looks for a different storage, then a new reload count, then a changed number of
 * shots, and _followed, _reloadsSeen and _shown remember what was last drawn. Shots darken cells
 * at once, while refills light them through routines.
 */
#include "game/shooting/DisplayMagazine.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "game/shooting/AmmoStorage.h"
#include "game/shooting/PlayerController.h"
#include "game/shooting/Weapon.h"

namespace stickfall {

namespace {
constexpr double kCellDelaySeconds = 0.02;
}

void DisplayMagazine::MagazineDeacrease(int index) {
  if (index < 0 || index >= static_cast<int>(magazineCells.size())) return;
  if (sf::SceneObject* cell = magazineCells[index].Get()) cell->SetActive(false);
}

void DisplayMagazine::MagazineRefill(bool wait) {
  isFilled = false;
  if (wait) {
    StartRoutine(RefillInTurn());
    return;
  }
  // Every routine started here waits the same 20 ms, so the cells light up together rather than in
  // turn.
  for (int index = static_cast<int>(magazineCells.size()) - 1; index >= 0; --index) {
    StartRoutine(Fill(index));
  }
  isFilled = true;  // at once, before the cells are lit
}

sf::Routine DisplayMagazine::Fill(int index) {
  co_await sf::WaitRealSeconds{kCellDelaySeconds};
  // Checked after the wait, since the list may have changed size in the meantime.
  if (index < static_cast<int>(magazineCells.size())) {
    if (sf::SceneObject* cell = magazineCells[index].Get()) cell->SetActive(true);
  }
}

sf::Routine DisplayMagazine::RefillInTurn() {
  for (int index = static_cast<int>(magazineCells.size()) - 1; index >= 0; --index) {
    // The wait comes before each cell, so ten cells take at least 0.2 s before isFilled turns
    // true.
    co_await sf::WaitRealSeconds{kCellDelaySeconds};
    if (sf::SceneObject* cell = magazineCells[index].Get()) cell->SetActive(true);
  }
  isFilled = true;
}

void DisplayMagazine::OnUpdate() {
  if (followPlayerWeapon) Follow();
}

void DisplayMagazine::Follow() {
  const PlayerController* player = PlayerController::scr.Get();
  const Weapon* weapon = player != nullptr ? player->weapon() : nullptr;
  AmmoStorage* storage = weapon != nullptr ? weapon->ammoStorage() : nullptr;
  if (storage == nullptr || magazineCells.empty() || storage->_reloadBulletCount <= 0) return;
  // Adopting the present reload count keeps a weapon switch from passing for a reload. Shots
  // already taken from the new weapon's magazine are darkened further down in this same call.
  if (_followed.Get() != storage) {
    _followed = storage;
    _reloadsSeen = storage->reloadCount();
    _shown = 0;
    for (const sf::Ref<sf::SceneObject>& cell : magazineCells) {
      if (cell) cell->SetActive(true);
    }
  }
  if (storage->reloadCount() != _reloadsSeen) {
    _reloadsSeen = storage->reloadCount();
    _shown = 0;
    MagazineRefill(true);
  }
  // Cells stand for equal shares of the magazine: with fewer cells than projectiles, a cell goes
  // dark once its whole share is fired.
  const int cells = static_cast<int>(magazineCells.size());
  const int size = storage->_reloadBulletCount;
  const int shots = std::min(storage->bulletIndex(), size);
  if (shots == _shown) return;
  _shown = shots;
  // Integer division rounds down: with 10 cells and a magazine of 30, 2 shots darken none, 3
  // darken one and 29 darken nine.
  const int dark = _shown * cells / size;
  for (int index = 0; index < dark; ++index) MagazineDeacrease(index);
}

}  // namespace stickfall
