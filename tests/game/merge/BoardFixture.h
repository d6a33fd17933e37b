#pragma once

#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Screen.h"
#include "game/framework/GameContent.h"
#include "game/merge/CellObject.h"
#include "game/merge/CellWeapon.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeManager.h"
#include "game/shooting/DeltaScript.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {

// A board of nine cells 2 units apart, a weapon cell in front of the grid, eight piece templates
// (type1 to type8, each merging into the next), a physics world for the board's ray casts and a
// DeltaScript whose deltas a test sets by hand to drag a piece.
class BoardFixture : public GameFixture {
 public:
  static constexpr float kCell = 2;

  BoardFixture() {
    RegisterGameContent();
    screen.SetSize(1080, 1920);
    engine.AddSystem(screen);
    engine.AddSystem(physics);
    MergeManager::scr = nullptr;
    DeltaScript::scr = nullptr;
    StoreTemplate("Test/Cell", {{"name", "Cell"},
                                {"layer", "Cell"},
                                {"components",
                                 {{{"type", "GridCell"}},
                                  {{"type", "BoxCollider"}, {"fields", {{"size", {1.9, 0.1, 1.9}}}}}}}});
    for (int k = 0; k < 8; ++k) {
      const std::string type = "type" + std::to_string(k + 1);
      const std::string next = k < 7 ? "type" + std::to_string(k + 2) : "empty";
      StoreTemplate("Test/Piece " + std::to_string(k + 1),
                    {{"name", "Piece " + std::to_string(k + 1)},
                     {"layer", "PointerTarget"},
                     {"components",
                      {{{"type", "CellObject"},
                        {"fields",
                         {{"dropEvent", {{{"target", "."}, {"method", "MergeItem.Upgrade"}}}}}}},
                       {{"type", "MergeItem"},
                        {"fields", {{"itemType", type}, {"upgradeType", next}}}},
                       {{"type", "BoxCollider"}}}}});
    }
    delta = engine.CreateObject("Delta")->AddComponent<DeltaScript>();
  }
  ~BoardFixture() {
    engine.scenes.UnloadAll();
    engine.FlushDestroys();
    engine.RemoveSystem(physics);
    engine.RemoveSystem(screen);
  }

  void StoreTemplate(const std::string& path, const sf::Json& root) {
    std::vector<std::string> errors;
    sf::ContentReader reader(path, errors);
    engine.resources.Store(path, sf::ObjectTemplate::Read({{"kind", "template"}, {"root", root}}, reader));
    for (const std::string& error : errors) ADD_FAILURE() << error;
  }
  sf::ObjectTemplate* Template(const std::string& path) {
    return engine.resources.Load<sf::ObjectTemplate>(path);
  }

  // The board, prepared but not yet started: Start() runs its creation and first frame.
  MergeManager* MakeBoard() {
    sf::SceneObject* object = Inactive("Board");
    board = object->AddComponent<MergeManager>();
    board->gridCellPrefab = Template("Test/Cell");
    for (int k = 1; k <= 8; ++k) board->cellObjectPrefabs.push_back(Template("Test/Piece " + std::to_string(k)));
    board->cellSize = {kCell, kCell};
    board->slipMultiplier = 1;
    board->layerMask = sf::LayerMask::GetMask({"Cell"}).value;
    board->PrepareGrid({3, 3});
    sf::SceneObject* weapon = Inactive("Weapon Cell", board->gridLayout());
    weapon->layer = sf::Layers::NameToLayer("Cell");
    weapon->transform().SetLocalPosition({0, 0, -3 * kCell});
    weapon->AddComponent<GridCell>();
    weaponCell = weapon->AddComponent<CellWeapon>();
    weapon->AddComponent<sf::BoxCollider>()->size = {1.9f, 0.1f, 1.9f};
    weapon->SetActive(true);
    board->selectedCell = weapon->GetComponent<GridCell>();
    return board;
  }
  MergeManager* Start() {
    if (board == nullptr) MakeBoard();
    board->gameObject().SetActive(true);
    Frames(1);
    return board;
  }

  GridCell* Cell(int index) { return board->cells[static_cast<size_t>(index)].Get(); }
  CellObject* PieceIn(int index) { return Cell(index)->cellObject.Get(); }
  CellObject* WeaponPiece() { return board->selectedCell->cellObject.Get(); }
  static MergeItem::ItemType TypeOf(const CellObject* piece) {
    return piece->GetComponent<MergeItem>()->itemType;
  }
  // A piece of type number `type` (0 = type1) placed in a cell, as a restored one is.
  CellObject* Put(int type, int cell) {
    CellObject* piece = board->AddObject(board->cellObjectPrefabs[static_cast<size_t>(type)],
                                         {board->cells[static_cast<size_t>(cell)]}, true);
    Frames(1);  // its first frame: the go-back position is taken
    return piece;
  }

  // Begins a drag, moves the piece in one step to `local` (grid layout coordinates, x and z),
  // lets a frame apply it, takes one more drag step there and, unless `hold`, releases.
  void DragTo(CellObject* piece, glm::vec2 local, bool hold = false) {
    sf::PointerEventData data;
    piece->OnBeginDrag(data);
    const glm::vec3 v = piece->transform().localPosition();
    delta->deltaX = (local.x - v.x) / board->slipMultiplier;
    delta->deltaY = (local.y - v.z) / board->slipMultiplier;
    piece->OnDrag(data);
    Frames(1);
    delta->deltaX = delta->deltaY = 0;
    piece->OnDrag(data);
    if (!hold) piece->OnEndDrag(data);
  }
  glm::vec2 CellXZ(int index) {
    const glm::vec3 p = Cell(index)->transform().localPosition();
    return {p.x, p.z};
  }
  glm::vec2 WeaponXZ() {
    const glm::vec3 p = board->selectedCell->transform().localPosition();
    return {p.x, p.z};
  }

  sf::Screen screen;
  sf::PhysicsWorld physics;
  MergeManager* board = nullptr;
  CellWeapon* weaponCell = nullptr;
  DeltaScript* delta = nullptr;
};

}  // namespace stickfall::test
