/*
 * Plays the merge board through scripted pointer input and checks that a bought and merged board
 * survives a reload. The fixture writes the save record first, the test then starts the session on
 * it, and the helpers turn cells and buttons into screen points for the script to tap or drag. A
 * second test needs no session: it compares the grid stored in the board template with the one
 * PrepareGrid computes.
 */
#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/GameSession.h"
#include "game/framework/SaveFile.h"
#include "engine/ui/Text.h"
#include "game/merge/CanvasWeapon.h"
#include "game/merge/CellObject.h"
#include "game/merge/MoneyManager.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeManager.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

// The shipped game played through the pointer: a record past the first two levels with coins
// to spend.
class BoardPlay : public ::testing::Test, public GameFixture {
 protected:
  BoardPlay() : session(engine) {
    engine.resources.Forget<SettingsData>("SettingsData");
    session.input.AddSource(script);
    SaveData record;
    record.level = 2;
    record.coins = 1000;
    SaveFile(SaveFile::DefaultPath()).Write(record);
  }
  // The script is declared after the session and is therefore destroyed before it, so it has to
  // leave the session's input here, while both still exist.
  ~BoardPlay() override { session.input.RemoveSource(script); }

  glm::vec2 ScreenOf(const glm::vec3& world) {
    return glm::vec2(sf::Camera::main()->WorldToScreenPoint(world));
  }
  void TapBuy() {
    sf::SceneObject* buy = Find("Canvas/pan_safeArea/Menu/Buy Button");
    if (buy == nullptr) return;  // Find has failed the test
    script.Tap(engine.time.frameCount(), ScreenCentre(*buy));
    Frames(3);
  }
  // An empty cell answers ItemType::empty instead of null, so a test can compare any cell
  // directly.
  MergeItem::ItemType TypeIn(int cell) {
    CellObject* piece = MergeManager::scr->cells[static_cast<size_t>(cell)]->cellObject.Get();
    return piece != nullptr ? piece->GetComponent<MergeItem>()->itemType : MergeItem::ItemType::empty;
  }
  glm::vec3 CellWorld(int cell) {
    return MergeManager::scr->cells[static_cast<size_t>(cell)]->transform().position();
  }

  GameSession session;
  sf::ScriptedInput script;
};

TEST_F(BoardPlay, BuyThreeMergeTwoAndFindTheBoardAgainNextTime) {
  ASSERT_TRUE(session.Start());
  Seconds(3);
  ASSERT_EQ(ActiveScene(), 1);
  ASSERT_TRUE(MergeManager::scr);
  EXPECT_TRUE(CanvasWeapon::scr);  // the unlock screen is ready before the first merge
  for (int k = 0; k < 3; ++k) TapBuy();
  // Each purchase costs more than the last: 1000 - 50 - 75 - 100 = 775.
  EXPECT_EQ(MoneyManager::scr->coins->text, "775");
  for (int cell = 0; cell < 3; ++cell) EXPECT_EQ(TypeIn(cell), MergeItem::ItemType::type1) << cell;
  EXPECT_EQ(SA::SaveData.coins, 1000 - 50 - 75 - 100);

  script.Drag(engine.time.frameCount(), ScreenOf(CellWorld(0)), ScreenOf(CellWorld(1)), 20);
  // The merge happens on release, so these frames must cover the whole drag before the cells are
  // read.
  Frames(25);
  EXPECT_EQ(TypeIn(0), MergeItem::ItemType::empty);
  EXPECT_EQ(TypeIn(1), MergeItem::ItemType::type2);
  EXPECT_EQ(TypeIn(2), MergeItem::ItemType::type1);
  EXPECT_FALSE(MergeManager::scr->draggingObject);

  SA::ReloadScene(1);  // leave the level and start it again
  Seconds(2);
  ASSERT_TRUE(MergeManager::scr);
  EXPECT_EQ(TypeIn(0), MergeItem::ItemType::empty);
  EXPECT_EQ(TypeIn(1), MergeItem::ItemType::type2);
  EXPECT_EQ(TypeIn(2), MergeItem::ItemType::type1);
  // The restored board alone could come from memory; this reads the file back to show that the
  // items reached it too.
  EXPECT_EQ(SaveFile(SA::Hide::savePath()).Load().Items, SA::SaveData.Items);
}

TEST_F(BoardPlay, TheShippedGridIsWhatPrepareGridLaysOut) {
  sf::ObjectTemplate* board = engine.resources.Load<sf::ObjectTemplate>("Merge/Board");
  ASSERT_NE(board, nullptr);
  auto* shipped = board->root()->GetComponent<MergeManager>();
  ASSERT_EQ(shipped->cells.size(), 9u);
  std::vector<std::pair<std::string, glm::vec3>> before;
  // Names and positions are copied out as values before PrepareGrid runs, so nothing it does can
  // alter the expected side.
  for (const auto& cell : shipped->cells) {
    before.emplace_back(cell->gameObject().name, cell->transform().localPosition());
  }
  auto* prepared = board->Instantiate()->GetComponent<MergeManager>();
  prepared->PrepareGrid(prepared->gridCount);
  ASSERT_EQ(prepared->cells.size(), before.size());
  for (size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(prepared->cells[k]->gameObject().name, before[k].first);
    // An exact comparison: a position rounded in the template would fail here.
    EXPECT_EQ(prepared->cells[k]->transform().localPosition(), before[k].second) << k;
  }
  // The weapon cell lies beside the grid, outside the cell list.
  EXPECT_NE(shipped->selectedCell.Get(), nullptr);
}

}  // namespace
}  // namespace stickfall::test
