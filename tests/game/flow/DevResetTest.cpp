#include <gtest/gtest.h>

#include <vector>

#include "engine/input/ScriptedInput.h"
#include "game/flow/PanelManager.h"
#include "game/framework/GameSession.h"
#include "game/framework/SA.h"
#include "game/framework/SaveFile.h"
#include "game/merge/CellObject.h"
#include "game/merge/GridCell.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeManager.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

// The shipped game scene, pressed through the input as a tester presses it.
class DevReset : public ::testing::Test, public GameFixture {
 protected:
  DevReset() : session(engine) {
    engine.resources.Forget<SettingsData>("SettingsData");
    session.input.AddSource(script);
  }
  ~DevReset() override { session.input.RemoveSource(script); }

  void Tap(const char* path) {
    sf::SceneObject* button = Find(path);
    ASSERT_NE(button, nullptr);
    script.Tap(engine.time.frameCount(), ScreenCentre(*button));
    Frames(3);
  }

  GameSession session;
  sf::ScriptedInput script;
};

// The development panel's reset used to replace the record in memory only, leaving the old
// board on screen: the next merge or move then saved the old pieces into the new record, under a
// weaponLevel of 0 beside a weapon cell of type 4. Now the new record is written and the board
// shown is built from it.
TEST_F(DevReset, ShowsAndWritesTheNewRecordAtOnce) {
  SaveData record;
  record.level = 4;
  record.coins = 900;
  record.weaponLevel = 3;
  record.unlockLevel = 4;
  record.privacyPolicyAccepted = true;
  record.Items[0] = {true, 0, 2};
  record.Items[4] = {true, 4, 1};
  ASSERT_TRUE(SaveFile(SaveFile::DefaultPath()).Write(record));
  ASSERT_TRUE(session.Start());
  Seconds(3);
  ASSERT_EQ(ActiveScene(), 1);
  ASSERT_NE(MergeManager::scr->cells[0]->cellObject.Get(), nullptr);

  PanelManager::manager->DevPanel();
  Frames(30);  // its pop-in
  Tap("Canvas/pan_safeArea/Dev/Reset Button");
  Seconds(1);

  EXPECT_EQ(SA::SaveData, SaveData{});
  EXPECT_EQ(SaveFile(SaveFile::DefaultPath()).Load(), SaveData{});
  const MergeManager* board = MergeManager::scr.Get();
  ASSERT_NE(board, nullptr);
  for (size_t k = 0; k < board->cells.size(); ++k) {
    EXPECT_EQ(board->cells[k]->cellObject.Get(), nullptr) << "cell " << k;
  }
  const CellObject* weapon = board->selectedCell->cellObject.Get();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->GetComponent<MergeItem>()->itemType, MergeItem::ItemType::type1);
  EXPECT_TRUE(PanelShown(PanelType::menu));
  EXPECT_FALSE(PanelShown(PanelType::dev));
}

}  // namespace
}  // namespace stickfall::test
