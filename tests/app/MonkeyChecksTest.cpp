// The monkey's checks on a small board: a sound board passes, and each way of breaking the board
// or the record is named.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "app/monkey/MonkeyChecks.h"
#include "game/framework/SA.h"
#include "tests/game/merge/BoardFixture.h"

namespace stickfall::test {
namespace {

// Exercises MonkeyChecks::BoardProblem and RecordProblem, which return an empty string for a sound
// state and otherwise a message that is compared whole. Each board test starts from a fresh board
// and a record saved from it in the global SA::SaveData, which is cleared before and after so that
// nothing leaks between tests. Every table row then damages that state through the fixture and
// expects one exact message. The record's ranges are tested without a board, on local SaveData
// values.
class MonkeyChecksTest : public BoardFixture, public ::testing::Test {
 public:
  // A board as a level starts it: the weapon cell's type4, a type1 on cell 0 and a type3 on
  // cell 5, and the record saved from it.
  void SetUp() override {
    SA::SaveData = {};
    SA::SaveData.weaponLevel = 3;
    Start();
    Put(0, 0);
    Put(2, 5);
    // Saving comes after both pieces are placed, so that Items agrees with the cells; an entry
    // left empty for cell 0 would itself be reported.
    board->SaveObjects();
  }
  void TearDown() override { SA::SaveData = {}; }
};

TEST_F(MonkeyChecksTest, ASoundBoardPassesAndADraggedPieceHasLetGoOfItsCell) {
  EXPECT_EQ(MonkeyChecks::BoardProblem(*board, SA::SaveData), "");
  EXPECT_EQ(MonkeyChecks::RecordProblem(SA::SaveData), "");
  // Holding leaves the drag unfinished: the piece is still active but cell 0 no longer names it,
  // and the board check has to accept that state.
  DragTo(PieceIn(0), {0, 0}, /*hold=*/true);
  EXPECT_EQ(Cell(0)->cellObject.Get(), nullptr);
  EXPECT_EQ(MonkeyChecks::BoardProblem(*board, SA::SaveData), "");
}

struct BrokenBoard {
  const char* what;
  std::function<void(MonkeyChecksTest&)> breakIt;
  std::string problem;
};

// Names count from 1 and types from 0: Put(2, 5) makes "Piece 3", which the record messages call
// type 2.
const BrokenBoard kBrokenBoards[] = {
    {"a piece in two cells",
     [](MonkeyChecksTest& t) { t.PieceIn(0)->currentCells.push_back(t.board->cells[1]); },
     "piece \"Piece 1\" stands in 2 cells"},
    {"two pieces in one cell",
     [](MonkeyChecksTest& t) { t.PieceIn(5)->currentCells = {t.board->cells[0]}; },
     "pieces \"Piece 1\" and \"Piece 3\" both stand in cell 0"},
    {"a cell naming another piece",
     [](MonkeyChecksTest& t) { t.Cell(5)->cellObject = t.PieceIn(0); },
     "piece \"Piece 3\" stands in cell 5, which names \"Piece 1\""},
    {"a cell naming a piece merged away",
     [](MonkeyChecksTest& t) {
       // Deactivating the piece is what makes it merged away; the next row only removes it, and
       // the still active piece is reported as lost by the board instead.
       CellObject* piece = t.PieceIn(5);
       piece->gameObject().SetActive(false);
       t.board->Remove(*piece);
     },
     "cell 5 names piece \"Piece 3\", which was merged away"},
    {"an active piece the board lost track of",
     [](MonkeyChecksTest& t) { t.board->Remove(*t.PieceIn(5)); },
     "piece \"Piece 3\" is on the board but not in its list of pieces"},
    {"an empty weapon cell",
     [](MonkeyChecksTest& t) {
       t.WeaponPiece()->gameObject().SetActive(false);
       t.board->selectedCell->cellObject = nullptr;
     },
     "the weapon cell holds no piece"},
    {"a weapon cell the record does not know", [](MonkeyChecksTest&) { SA::SaveData.weaponLevel = 2; },
     "the weapon cell holds type 3 but the record's weaponLevel is 2"},
    {"an Items entry for an empty cell", [](MonkeyChecksTest&) { SA::SaveData.Items[4] = {true, 4, 1}; },
     "Items[4] is type 1 but cell 4 holds nothing"},
    {"an Items entry of another type", [](MonkeyChecksTest&) { SA::SaveData.Items[5].itemIndex = 1; },
     "Items[5] is type 1 but cell 5 holds type 2"},
    {"a piece missing from Items", [](MonkeyChecksTest&) { SA::SaveData.Items[0] = {}; },
     "Items[0] is empty but cell 0 holds type 0"},
};

// The parameter is an index into kBrokenBoards, so a new row becomes a test of its own with its
// own board.
class BrokenBoardTest : public MonkeyChecksTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(BrokenBoardTest, IsNamed) {
  const BrokenBoard& c = kBrokenBoards[GetParam()];
  // Without a sound start, the message after the break could come from something else.
  ASSERT_EQ(MonkeyChecks::BoardProblem(*board, SA::SaveData), "") << c.what;
  c.breakIt(*this);
  EXPECT_EQ(MonkeyChecks::BoardProblem(*board, SA::SaveData), c.problem) << c.what;
}

INSTANTIATE_TEST_SUITE_P(EachWay, BrokenBoardTest,
                         ::testing::Range<size_t>(0, std::size(kBrokenBoards)));

TEST(MonkeyRecordChecks, EachFieldOutOfRangeIsNamed) {
  struct Case {
    std::function<void(SaveData&)> breakIt;
    std::string problem;
  };
  const Case cases[] = {
      {[](SaveData& r) { r.coins = -1; }, "coins: -1 is below 0"},
      {[](SaveData& r) { r.weaponLevel = 8; }, "weaponLevel: 8 is not 0 to 7"},
      {[](SaveData& r) { r.weaponLevel = -1; }, "weaponLevel: -1 is not 0 to 7"},
      {[](SaveData& r) { r.unlockLevel = -1; }, "unlockLevel: -1 is not 0 to 7"},
      {[](SaveData& r) { r.unlockLevel = 8; }, "unlockLevel: 8 is not 0 to 7"},
      {[](SaveData& r) { r.Items[2] = {true, 5, 0}; }, "Items[2]: names cell 5"},
      {[](SaveData& r) { r.Items[8] = {true, 8, 8}; }, "Items[8]: names piece type 8"},
  };
  // The accepted extremes: no coins, both levels at 7, and type 7 in the entry for cell 8. The
  // cases step just past them, with -1 or 8.
  SaveData sound;
  sound.coins = 0;
  sound.weaponLevel = 7;
  sound.unlockLevel = 7;
  sound.Items[8] = {true, 8, 7};
  EXPECT_EQ(MonkeyChecks::RecordProblem(sound), "");
  for (const Case& c : cases) {
    // A new record for each case keeps one bad field from hiding the next.
    SaveData record;
    c.breakIt(record);
    EXPECT_EQ(MonkeyChecks::RecordProblem(record), c.problem);
  }
}

}  // namespace
}  // namespace stickfall::test
