/*
 * Runs the merge board and keeps the save record in step with it. The layout and the templates are
 * scaled on creation; at start the weapon cell and the saved pieces are filled in through Place,
 * which copies a template, gives it its cells and lists it in objects. GetCells and CheckCell find
 * the cells under a piece by casting rays down onto them, while Holder also counts the cells of a
 * piece in mid-drag. SaveObjects rebuilds Items from the cells in memory, and BoardChanged also
 * marks the record for saving.
 */
#include "game/merge/MergeManager.h"

#include <algorithm>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Screen.h"
#include "game/framework/SA.h"
#include "game/shooting/PlayerController.h"
#include "game/world/ParticleManager.h"
#include "game/merge/CellObject.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeItem.h"

namespace stickfall {
namespace {

// A ray starts 10 above the piece and is 20 long, so it finds cells from 10 above to 10 below the
// piece's position.
constexpr float kRayHeight = 10;
constexpr float kRayLength = 20;
constexpr float kReferenceAspect = 0.5625f;  // 9:16 portrait
constexpr float kBoardShare = 0.85f;

// Compares by identity; an entry whose cell was destroyed reads as null and so matches no live
// cell.
bool Holds(const std::vector<sf::Ref<GridCell>>& list, const GridCell* cell) {
  for (const sf::Ref<GridCell>& entry : list) {
    if (entry.Get() == cell) return true;
  }
  return false;
}

}  // namespace

void MergeManager::OnCreate() {
  scr = this;
  // Has to come before OnStart, because the pieces placed there are copies of the templates scaled
  // here.
  ScreenSettings();
}

void MergeManager::OnStart() {
  AddObjectSelectedCell();
  LoadObjects();
}

// Looked up by name on each call, since PrepareGrid replaces the object; null when there is no
// such child.
sf::Transform* MergeManager::gridLayout() const { return transform().Find(kGridLayout); }

void MergeManager::ScreenSettings() {
  sf::Transform* layout = gridLayout();
  const sf::Screen& screen = sf::Screen::Of(engine());
  // Converted before dividing: whole-number division would give 0 on any portrait screen.
  const float aspect = static_cast<float>(screen.width()) / static_cast<float>(screen.height());
  // Narrower screens than 9:16 shrink the board with their width. Wider ones (tablets) keep the
  // 9:16 board: grown with the width, its far row slid under the avatar's pedestal and its near
  // row onto the buttons, so pieces there could not be seen.
  const float factor = std::min(aspect / kReferenceAspect, 1.0f);
  sf::Log::Info(std::to_string(kReferenceAspect));
  sf::Log::Info(std::to_string(aspect));
  // A 1080 by 2400 screen has aspect 0.45, which gives factor 0.8 and scale 0.68. A 3:4 screen is
  // capped at factor 1 and gets 0.85.
  const glm::vec3 scale(factor * kBoardShare);
  if (layout == nullptr) {
    sf::Log::Warning("MergeManager: the board has no child \"Grid Layout\"");
  } else {
    layout->SetLocalScale(scale);
  }
  // The templates change for the rest of the run: every piece made later starts at this scale,
  // which the grid layout's own scale cancels once the piece is under it.
  for (sf::ObjectTemplate* piece : cellObjectPrefabs) {
    if (piece != nullptr && piece->root() != nullptr) piece->root()->transform().SetLocalScale(scale);
  }
}

void MergeManager::PrepareGrid(const glm::vec2& gridSize) {
  sf::Engine& theEngine = engine();
  std::vector<CellObject*> pieces;
  // The pieces are collected first, so destroying them does not disturb the walk through the
  // children.
  gameObject().GetComponentsInChildren(pieces);
  for (CellObject* piece : pieces) {
    if (piece->gameObject().activeInHierarchy()) theEngine.DestroyImmediate(&piece->gameObject());
  }
  objects.clear();
  cells.clear();
  // Destroyed at once, so that a lookup by name cannot find the old layout beside the new one.
  if (sf::Transform* old = gridLayout()) theEngine.DestroyImmediate(&old->gameObject());

  sf::SceneObject* layout = theEngine.CreateObject(kGridLayout);
  layout->transform().SetParent(&transform(), true);
  // Parenting keeps the world pose, so the local pose is reset to put the layout on the board's
  // origin.
  layout->transform().SetLocalPosition(glm::vec3(0));
  layout->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  layout->transform().SetLocalScale(glm::vec3(1));
  if (gridCellPrefab == nullptr) {
    sf::Log::Warning("MergeManager: PrepareGrid needs gridCellPrefab");
    return;
  }
  int counter = 0;
  for (int i = 0; static_cast<float>(i) < gridSize.x; ++i) {
    for (int j = 0; static_cast<float>(j) < gridSize.y; ++j) {
      sf::SceneObject* cell = gridCellPrefab->Instantiate(&layout->transform());
      // Shifts by half a cell and half the board to centre the grid: three cells of size 1 land at
      // -1, 0 and 1.
      const float x = cellSize.x * 0.5f + (i * cellSize.x - gridSize.x * cellSize.x * 0.5f);
      const float z = cellSize.y * 0.5f + (j * cellSize.y - gridSize.y * cellSize.y * 0.5f);
      cell->transform().SetLocalPosition({x, 0, z});
      // Names count from one and the list from zero: "Cell 1" is cells[0].
      cell->name = "Cell " + std::to_string(++counter);
      cells.emplace_back(cell->GetComponent<GridCell>());
    }
  }
}

// Does not test whether the cells are free, save, or play an effect; that is up to the callers.
// Null means that the template, the layout or the CellObject was missing.
CellObject* MergeManager::Place(sf::ObjectTemplate* piece,
                                const std::vector<sf::Ref<GridCell>>& inCells, bool canDrag) {
  sf::Transform* layout = gridLayout();
  if (piece == nullptr || piece->root() == nullptr || layout == nullptr) {
    sf::Log::Warning("MergeManager: a piece template or the grid layout is missing");
    return nullptr;
  }
  sf::SceneObject* copy = piece->Instantiate(&transform());
  // Board and layout scale cancel here: a piece scaled 0.85 moves under a layout scaled 0.85 with
  // its world size kept, so its local scale becomes 1.
  copy->transform().SetParent(layout, true);
  auto* cellObject = copy->GetComponent<CellObject>();
  if (cellObject == nullptr) {
    sf::Log::Warning("MergeManager: the piece template " + piece->root()->name +
                     " has no CellObject");
    return nullptr;
  }
  cellObject->Add(inCells);
  // MidPoint answers in the layout's local space, so the copy must already be a child of the
  // layout.
  copy->transform().SetLocalPosition(MidPoint(inCells));
  cellObject->canDragging = canDrag;
  objects.emplace_back(cellObject);
  return cellObject;
}

bool MergeManager::AddObject() {
  const auto empty = GetFirstEmptyCells(glm::vec2(1));
  if (!empty) {
    ReportFull();
    return false;
  }
  if (cellObjectPrefabs.empty()) {
    sf::Log::Warning("MergeManager: cellObjectPrefabs is empty");
    return false;
  }
  if (Place(cellObjectPrefabs[0], *empty, true) == nullptr) return false;
  isFull = false;
  // Refreshes Items in memory only; UpgradeButton::Upgrade, which buys through here, asks for the
  // save itself.
  SaveObjects();
  return true;
}

void MergeManager::ReportFull() {
  sf::Log::Info("No empty cell");
  isFull = true;
}

void MergeManager::AddObjectSelectedCell() {
  // A reference, so a bad level is corrected in the record itself and not just for this start.
  int32_t& weaponLevel = SA::SaveData.weaponLevel;
  if (weaponLevel < 0 || weaponLevel >= static_cast<int32_t>(cellObjectPrefabs.size())) {
    sf::Log::Warning("MergeManager: the saved weaponLevel " + std::to_string(weaponLevel) +
                     " is not a piece type; the weapon cell takes type1");
    weaponLevel = 0;
  }
  ArmAvatar(weaponLevel);
  if (!selectedCell) {
    sf::Log::Warning("MergeManager: the board has no weapon cell (selectedCell)");
  } else if (!cellObjectPrefabs.empty()) {
    Place(cellObjectPrefabs[static_cast<size_t>(weaponLevel)], {selectedCell}, false);
  }
  isFull = false;
}

// Unlike the purchase above, this neither sets isFull nor refreshes Items.
CellObject* MergeManager::AddObject(sf::ObjectTemplate* piece) {
  const auto empty = GetFirstEmptyCells(glm::vec2(1));
  if (!empty) {
    sf::Log::Info("No empty cell");
    return nullptr;
  }
  return Place(piece, *empty, true);
}

CellObject* MergeManager::AddObject(sf::ObjectTemplate* piece,
                                    const std::vector<sf::Ref<GridCell>>& inCells, bool canDrag) {
  // Without this test MidPoint would put the piece at the layout's origin, holding no cell.
  if (inCells.empty()) {
    sf::Log::Info("Cells null");
    return nullptr;
  }
  CellObject* placed = Place(piece, inCells, canDrag);
  if (placed != nullptr) PlayMergeParticle(placed->transform().position());
  return placed;
}

// A cell can lose its cellObject while its piece is being dragged, so dragged pieces are asked
// through their currentCells. Otherwise a purchase could take the cell the piece may return to,
// and SaveObjects would leave the piece out.
CellObject* MergeManager::Holder(const GridCell& cell) const {
  if (CellObject* piece = cell.cellObject.Get()) return piece;
  for (const sf::Ref<CellObject>& entry : objects) {
    CellObject* piece = entry.Get();
    if (piece != nullptr && piece->dragging() && Holds(piece->currentCells, &cell)) return piece;
  }
  return nullptr;
}

std::optional<std::vector<sf::Ref<GridCell>>> MergeManager::GetFirstEmptyCells(
    const glm::vec2&) const {
  // Cells are tried in list order: with the first two held, the answer is cells[2]. A full board
  // gives nullopt, not an empty list.
  for (const sf::Ref<GridCell>& cell : cells) {
    if (cell && Holder(*cell) == nullptr) return std::vector<sf::Ref<GridCell>>{cell};
  }
  return std::nullopt;
}

std::vector<CellObject*> MergeManager::getActiveCells() const {
  std::vector<CellObject*> active;
  gameObject().GetComponentsInChildren(active);
  return active;
}

void MergeManager::BuildRays(const CellObject& cellObject) {
  const glm::vec3 p = cellObject.transform().position();
  const glm::vec3 up = transform().up();
  const int n = static_cast<int>(cellObject.cellSize.x);
  const int m = static_cast<int>(cellObject.cellSize.y);
  const float gx = cellSize.x;
  const float gz = cellSize.y;
  // Clearing keeps the capacity, so repeated queries during a drag reuse the memory.
  rays.clear();
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < m; ++b) {
      // Spreads the rays evenly about the piece's centre: a piece 2 wide on cells of size 1 gets x
      // offsets -0.5 and 0.5.
      const glm::vec3 offset(gx * 0.5f + (a * gx - gx * n * 0.5f), 0,
                             gz * 0.5f + (b * gz - gz * m * 0.5f));
      rays.push_back({p + up * kRayHeight + offset, -up});
    }
  }
}

void MergeManager::GetCells(const CellObject& cellObject, std::vector<sf::Ref<GridCell>>& out) {
  out.clear();
  sf::PhysicsWorld* world = engine().FindSystem<sf::PhysicsWorld>();
  if (world == nullptr) return;
  BuildRays(cellObject);
  for (const Ray& ray : rays) {
    sf::RaycastHit hit;
    // A ray that misses is passed over, so the list can be shorter than the piece is large.
    if (!world->Raycast(ray.origin, ray.direction, hit, kRayLength, sf::LayerMask{layerMask})) {
      continue;
    }
    auto* cell = hit.gameObject != nullptr ? hit.gameObject->GetComponent<GridCell>() : nullptr;
    // Two rays may strike the same cell, which is listed once.
    if (cell != nullptr && !Holds(out, cell)) out.emplace_back(cell);
  }
}

std::vector<sf::Ref<GridCell>> MergeManager::GetCells(const CellObject& cellObject) {
  std::vector<sf::Ref<GridCell>> found;
  GetCells(cellObject, found);
  return found;
}

// Stricter than GetCells: a single miss or a single occupied cell refuses the whole place.
MergeManager::CellCheck MergeManager::CheckCell(const CellObject& cellObject) {
  sf::PhysicsWorld* world = engine().FindSystem<sf::PhysicsWorld>();
  if (world == nullptr) return {};
  BuildRays(cellObject);
  std::vector<sf::Ref<GridCell>> found;
  for (const Ray& ray : rays) {
    sf::RaycastHit hit;
    if (!world->Raycast(ray.origin, ray.direction, hit, kRayLength, sf::LayerMask{layerMask})) {
      return {};
    }
    auto* cell = hit.gameObject != nullptr ? hit.gameObject->GetComponent<GridCell>() : nullptr;
    if (cell == nullptr) continue;
    found.emplace_back(cell);
    // Asks cellObject and not Holder, so a dragged piece is not refused by a cell only it still
    // claims.
    if (cell->cellObject) return {};
  }
  CellCheck check;
  check.free = true;
  // Computed before the move below, which takes the contents of found.
  check.midPoint = MidPoint(found);
  check.cells = std::move(found);
  return check;
}

glm::vec3 MergeManager::MidPoint(const std::vector<sf::Ref<GridCell>>& inCells) const {
  // Pieces cover one cell: any other list stands for the layout's origin.
  if (inCells.size() != 1 || !inCells[0]) return glm::vec3(0);
  return inCells[0]->transform().localPosition();
}

// The average of the points: (0,0,0) and (2,0,0) give (1,0,0). An empty list gives zero instead of
// a division by zero.
glm::vec3 MergeManager::MidPoint(const std::vector<glm::vec3>& vectors) {
  glm::vec3 sum(0);
  for (const glm::vec3& v : vectors) sum += v;
  return vectors.empty() ? sum : sum / static_cast<float>(vectors.size());
}

void MergeManager::UpdateMultiplier(const std::string& x) {
  float value = 0;
  // Text that does not parse leaves the old multiplier in place.
  if (sf::ParseFloat(x, value)) slipMultiplier = value;
}

void MergeManager::SaveObjects() {
  auto& items = SA::SaveData.Items;
  // Wiped first, so a cell that has become empty does not keep its former entry.
  items = {};
  for (size_t k = 0; k < items.size() && k < cells.size(); ++k) {
    const GridCell* cell = cells[k].Get();
    CellObject* piece = cell != nullptr ? Holder(*cell) : nullptr;
    auto* item = piece != nullptr ? piece->GetComponent<MergeItem>() : nullptr;
    if (item == nullptr) continue;
    // A type3 piece on the fifth cell is stored as entry 4 with cell 4 and type number 2.
    items[k] = {true, static_cast<int32_t>(k), static_cast<int32_t>(item->itemType)};
  }
}

void MergeManager::LoadObjects() {
  // The file decodes fine whatever numbers it holds, so a bad entry would fail at every level
  // start: each is skipped with one line, and Items then describes the board as restored.
  bool skipped = false;
  const auto& items = SA::SaveData.Items;
  for (size_t k = 0; k < items.size(); ++k) {
    const WeaponItems& item = items[k];
    if (!item.isActive) continue;
    const std::string entry = "MergeManager: saved board entry " + std::to_string(k);
    if (item.itemIndex < 0 || item.itemIndex >= static_cast<int32_t>(cellObjectPrefabs.size())) {
      sf::Log::Warning(entry + " names piece type " + std::to_string(item.itemIndex) +
                       ", which does not exist; skipped");
      skipped = true;
      continue;
    }
    if (item.cellIndex < 0 || item.cellIndex >= static_cast<int32_t>(cells.size()) ||
        !cells[static_cast<size_t>(item.cellIndex)]) {
      sf::Log::Warning(entry + " names cell " + std::to_string(item.cellIndex) +
                       ", which does not exist; skipped");
      skipped = true;
      continue;
    }
    const sf::Ref<GridCell>& cell = cells[static_cast<size_t>(item.cellIndex)];
    // Filled by the AddObject call of an earlier entry, so of two entries naming one cell the
    // first wins.
    if (cell->cellObject) {
      sf::Log::Warning(entry + " names cell " + std::to_string(item.cellIndex) +
                       ", which an earlier entry holds; skipped");
      skipped = true;
      continue;
    }
    // This overload does not call SaveObjects, which would rewrite Items while the loop is still
    // reading them.
    AddObject(cellObjectPrefabs[static_cast<size_t>(item.itemIndex)], {cell}, true);
  }
  // Waits until the loop is over, because items refers to the very array SaveObjects clears.
  if (skipped) SaveObjects();
}

// Does nothing without an avatar; the level itself is kept in the record by the callers' side.
void MergeManager::ArmAvatar(int weaponIndex) {
  if (PlayerController* avatar = PlayerController::scr.Get()) {
    avatar->weaponUpgrade.ChangeWeapon(weaponIndex);
  }
}

void MergeManager::PlayMergeParticle(const glm::vec3& position) {
  // A board without the scene's effect pools (a test board, a scene under construction) places
  // its pieces all the same.
  if (ParticleManager* particles = ParticleManager::scr.Get()) {
    particles->PlayParticle(ParticleManager::ParticleType::mergeParticle, position);
  }
}

void MergeManager::BoardChanged() {
  // Items must be current before the record is marked for saving.
  SaveObjects();
  SA::Save();
}

// Only the list forgets the piece; its object and its cells are left alone. Erasing invalidates
// the iterator, so the loop ends there, and a piece that is not listed is ignored.
void MergeManager::Remove(CellObject& piece) {
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    if (it->Get() == &piece) {
      objects.erase(it);
      return;
    }
  }
}

}  // namespace stickfall
