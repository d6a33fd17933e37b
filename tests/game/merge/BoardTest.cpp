#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/PointerEventSystem.h"
#include "tests/game/merge/BoardFixture.h"

namespace stickfall::test {
namespace {

class Board : public ::testing::Test, public BoardFixture {};

TEST_F(Board, PreparedCellsAreNamedInOrderAndCentredOnTheLayout) {
  MakeBoard();
  ASSERT_EQ(board->cells.size(), 9u);
  struct Case {
    int index;
    const char* name;
    glm::vec3 position;
  };
  const Case cases[] = {{0, "Cell 1", {-kCell, 0, -kCell}}, {1, "Cell 2", {-kCell, 0, 0}},
                        {3, "Cell 4", {0, 0, -kCell}},      {4, "Cell 5", {0, 0, 0}},
                        {8, "Cell 9", {kCell, 0, kCell}}};
  for (const Case& c : cases) {
    const GridCell* cell = Cell(c.index);
    EXPECT_EQ(cell->gameObject().name, c.name);
    EXPECT_EQ(cell->transform().localPosition(), c.position) << c.name;
    EXPECT_EQ(cell->transform().parent(), board->gridLayout());
  }
}

TEST_F(Board, TheScreenFitScalesTheLayoutAndThePieceTemplates) {
  struct Case {
    int width, height;
    float scale;
  };
  // A screen wider than 9:16 keeps the 9:16 board: grown further, the far row went under the
  // avatar's pedestal.
  for (const Case c : {Case{1080, 1920, 0.85f}, Case{1080, 2340, 0.6974f}, Case{768, 1024, 0.85f}}) {
    screen.SetSize(c.width, c.height);
    MergeManager::scr = nullptr;
    MakeBoard();
    Start();
    EXPECT_NEAR(board->gridLayout()->localScale().x, c.scale, 1e-3) << c.width << "x" << c.height;
    EXPECT_NEAR(Template("Test/Piece 3")->root()->transform().localScale().y, c.scale, 1e-3);
    // Under the layout a piece is at scale 1 whatever the screen.
    EXPECT_NEAR(WeaponPiece()->transform().localScale().z, 1, 1e-4);
    engine.DestroyImmediate(&board->gameObject());
  }
}

TEST_F(Board, PurchasesFillTheFirstEmptyCellAndAFullBoardTakesNothing) {
  Start();
  Put(0, 0);
  Put(2, 1);
  ASSERT_TRUE(board->AddObject());
  ASSERT_NE(PieceIn(2), nullptr);
  EXPECT_EQ(TypeOf(PieceIn(2)), MergeItem::ItemType::type1);
  EXPECT_EQ(PieceIn(2)->transform().localPosition(), Cell(2)->transform().localPosition());
  EXPECT_TRUE(PieceIn(2)->canDragging);
  EXPECT_EQ(SA::SaveData.Items[1], (WeaponItems{true, 1, 2}));  // Items refreshed by a purchase

  for (int k = 3; k < 9; ++k) board->AddObject();
  const auto items = SA::SaveData.Items;
  const size_t pieces = board->objects.size();
  sf::LogCapture log;
  EXPECT_FALSE(board->AddObject());
  EXPECT_TRUE(log.Contains(sf::LogLevel::Info, "No empty cell"));
  EXPECT_TRUE(board->isFull);
  EXPECT_EQ(board->objects.size(), pieces);
  EXPECT_EQ(SA::SaveData.Items, items);
}

TEST_F(Board, SavingMapsCellsToEntriesAndLoadingRestoresOnlyActiveEntries) {
  Start();
  Put(0, 4);
  Put(2, 7);
  board->SaveObjects();
  for (size_t k = 0; k < 9; ++k) {
    const WeaponItems expected = k == 4 ? WeaponItems{true, 4, 0}
                                 : k == 7 ? WeaponItems{true, 7, 2}
                                          : WeaponItems{};
    EXPECT_EQ(SA::SaveData.Items[k], expected) << k;
  }

  engine.DestroyImmediate(&board->gameObject());
  SA::SaveData.Items = {};
  SA::SaveData.Items[4] = {true, 4, 0};
  SA::SaveData.Items[5] = {false, 2, 6};
  MergeManager::scr = nullptr;
  MakeBoard();
  Start();
  EXPECT_EQ(board->objects.size(), 2u);  // the weapon piece and one restored piece
  ASSERT_NE(PieceIn(4), nullptr);
  EXPECT_EQ(TypeOf(PieceIn(4)), MergeItem::ItemType::type1);
  EXPECT_TRUE(PieceIn(4)->canDragging);
  EXPECT_EQ(PieceIn(2), nullptr);
  EXPECT_FALSE(WeaponPiece()->canDragging);
}

TEST_F(Board, ASavedBoardWithImpossibleNumbersLoadsWhatItCanAndSaysWhatItSkipped) {
  SA::SaveData.weaponLevel = 12;
  auto& items = SA::SaveData.Items;
  items[0] = {true, 0, 8};   // no such piece type
  items[1] = {true, 9, 0};   // no such cell
  items[2] = {true, -1, 1};  // no such cell
  items[3] = {true, 3, -2};  // no such piece type
  items[4] = {true, 6, 1};   // cell 6...
  items[5] = {true, 6, 3};   // ...named twice: the second is skipped
  sf::LogCapture log;
  Start();
  EXPECT_EQ(SA::SaveData.weaponLevel, 0);
  EXPECT_EQ(TypeOf(WeaponPiece()), MergeItem::ItemType::type1);
  ASSERT_NE(PieceIn(6), nullptr);
  EXPECT_EQ(TypeOf(PieceIn(6)), MergeItem::ItemType::type2);
  EXPECT_EQ(board->objects.size(), 2u);
  int warnings = 0;
  for (const sf::LogLine& line : log.Lines()) warnings += line.level == sf::LogLevel::Warning;
  EXPECT_EQ(warnings, 6);
  // Items now describes the board as restored, so the next level starts clean.
  for (size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(items[k], (k == 6 ? WeaponItems{true, 6, 1} : WeaponItems{})) << k;
  }
}

TEST_F(Board, CellQueriesFindTheCellUnderAPieceWhetherOrNotItIsTaken) {
  Start();
  CellObject* piece = Put(0, 4);
  Put(1, 5);
  EXPECT_EQ(board->GetCells(*piece), (std::vector<sf::Ref<GridCell>>{Cell(4)}));
  const auto taken = board->CheckCell(*piece);
  EXPECT_FALSE(taken.free);
  EXPECT_FALSE(taken.cells.has_value());

  piece->transform().SetLocalPosition({0, 1, kCell * 0.4f});  // still over cell 4, lifted
  Cell(4)->cellObject = nullptr;
  const auto free = board->CheckCell(*piece);
  EXPECT_TRUE(free.free);
  EXPECT_EQ(free.cells, (std::vector<sf::Ref<GridCell>>{Cell(4)}));
  EXPECT_EQ(free.midPoint, Cell(4)->transform().localPosition());

  piece->transform().SetLocalPosition({10 * kCell, 1, 0});  // off the board
  EXPECT_TRUE(board->GetCells(*piece).empty());
  EXPECT_EQ(board->MidPoint({board->cells[0], board->cells[1]}), glm::vec3(0));
  EXPECT_EQ(MergeManager::MidPoint(std::vector<glm::vec3>{{1, 2, 3}, {3, 2, 1}}), glm::vec3(2, 2, 2));
  board->UpdateMultiplier("2.5");
  board->UpdateMultiplier("fast");
  EXPECT_EQ(board->slipMultiplier, 2.5f);
}

TEST_F(Board, AReleaseOverAFreeCellSettlesThereAndRefreshesItems) {
  Start();
  CellObject* piece = Put(0, 0);
  DragTo(piece, CellXZ(8), true);
  EXPECT_EQ(piece->transform().localPosition().y, 1);  // lifted while dragged
  EXPECT_EQ(Cell(0)->cellObject.Get(), nullptr);       // its cell is released during the drag
  EXPECT_TRUE(board->draggingObject);
  piece->OnEndDrag({});
  EXPECT_FALSE(board->draggingObject);
  EXPECT_EQ(PieceIn(8), piece);
  EXPECT_EQ(PieceIn(0), nullptr);
  EXPECT_EQ(piece->transform().localPosition(), Cell(8)->transform().localPosition());
  EXPECT_EQ(piece->lastPosition(), Cell(8)->transform().localPosition());
  // The move reaches Items at once: a restart finds the piece where it was left.
  EXPECT_EQ(SA::SaveData.Items[8], (WeaponItems{true, 8, 0}));
  EXPECT_FALSE(SA::SaveData.Items[0].isActive);

  DragTo(piece, CellXZ(8) + glm::vec2(0.3f));  // over its own cell: stays
  EXPECT_EQ(PieceIn(8), piece);

  // Across cell 2 and on beyond the edge: it settles in cell 2, the last cell fully under it.
  DragTo(piece, CellXZ(2), true);
  DragTo(piece, CellXZ(2) + glm::vec2(0, 10 * kCell), true);
  piece->OnEndDrag({});
  EXPECT_EQ(PieceIn(2), piece);
  EXPECT_EQ(piece->transform().localPosition().y, 0);
}

TEST_F(Board, AReleaseOverAnotherPieceGoesBackAndRaisesTheDropEventOnce) {
  Start();
  CellObject* piece = Put(1, 0);
  CellObject* other = Put(3, 4);
  int drops = 0;
  piece->dropEvent.Add([&] { ++drops; });
  DragTo(piece, CellXZ(4));
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(piece->DropCell(), other);
  EXPECT_EQ(PieceIn(0), piece);
  EXPECT_EQ(PieceIn(4), other);  // different types: nothing else happens
  EXPECT_EQ(piece->transform().localPosition(), Cell(0)->transform().localPosition());
  EXPECT_TRUE(other->gameObject().activeSelf());
}

TEST_F(Board, TheWeaponPieceNeverMovesAndOnlyOnePieceDragsAtATime) {
  Start();
  CellObject* weapon = WeaponPiece();
  const glm::vec3 at = weapon->transform().localPosition();
  DragTo(weapon, CellXZ(4));
  EXPECT_EQ(weapon->transform().localPosition(), at);
  EXPECT_EQ(WeaponPiece(), weapon);
  EXPECT_FALSE(board->draggingObject);

  CellObject* first = Put(0, 0);
  CellObject* second = Put(0, 1);
  DragTo(first, CellXZ(6), true);
  DragTo(second, CellXZ(7));
  EXPECT_EQ(PieceIn(1), second);  // ignored from its beginning to its end
  EXPECT_EQ(second->transform().localPosition(), Cell(1)->transform().localPosition());
  first->OnEndDrag({});
  EXPECT_EQ(PieceIn(6), first);
}

TEST_F(Board, ADragWhoseEndNeverComesEndsAsARelease) {
  Start();
  CellObject* piece = Put(0, 0);
  DragTo(piece, CellXZ(3), true);
  piece->gameObject().SetActive(false);  // disabled mid-drag
  EXPECT_FALSE(board->draggingObject);
  EXPECT_EQ(PieceIn(0), piece);
  piece->gameObject().SetActive(true);

  // A pointer system that no longer tracks the drag (the pointer vanished, no end event).
  sf::PointerEventSystem pointers(engine);
  engine.AddSystem(pointers);
  piece->OnBeginDrag({});
  piece->OnDrag({});
  Frames(1);
  engine.RemoveSystem(pointers);
  EXPECT_FALSE(board->draggingObject);
  EXPECT_EQ(PieceIn(0), piece);  // released where it last stood over a cell
  CellObject* other = Put(1, 5);
  DragTo(other, CellXZ(7));  // the board drags again
  EXPECT_EQ(PieceIn(7), other);
}

TEST_F(Board, APurchaseDuringADragLeavesTheDraggedPiecesCellAlone) {
  Start();
  CellObject* dragged = Put(0, 0);
  DragTo(dragged, {10 * kCell, 0}, true);  // off the board, its cell released
  ASSERT_TRUE(board->AddObject());          // a second finger on the buy button
  EXPECT_EQ(PieceIn(0), nullptr);
  ASSERT_NE(PieceIn(1), nullptr);
  EXPECT_EQ(SA::SaveData.Items[0], (WeaponItems{true, 0, 0}));  // the dragged piece is kept
  dragged->OnEndDrag({});                                        // goes back
  EXPECT_EQ(PieceIn(0), dragged);
  EXPECT_NE(PieceIn(1), dragged);

  // Should another piece ever stand in its cell, going back takes a free cell instead.
  DragTo(dragged, {10 * kCell, 0}, true);
  CellObject* intruder = board->AddObject(board->cellObjectPrefabs[2], {board->cells[0]}, true);
  dragged->OnEndDrag({});
  EXPECT_EQ(PieceIn(0), intruder);
  EXPECT_EQ(PieceIn(2), dragged);
}

}  // namespace
}  // namespace stickfall::test
