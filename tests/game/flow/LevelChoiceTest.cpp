/*
 * Checks which level template a record's level leads to, first as a plain calculation and then in
 * a scene. LevelSpawnManager::Choose is called directly with tables of numbers; the LevelSpawn
 * tests then change SA::SaveData and look at the template that was spawned. Levels in the record
 * count from 0, while template names and levelNumber count from 1.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {
namespace {

struct ChoiceCase {
  int level;
  int levelCount;
  std::vector<int> tutorialLevels;
  int levelName;
  int loops;
};

TEST(LevelChoice, PlaysOnceInOrderThenCyclesWithoutTheTutorialLevels) {
  // The cycling rows fit this sum: take the number of tutorial entries from the level, then divide
  // by the length of the cycle. Level 17 with {1, 2} gives 15 over the eight templates 3 to 10:
  // one loop, remainder 7, so template 10. Level 18 gives 16, which opens loop 2 at template 3.
  const std::vector<ChoiceCase> cases = {
      {0, 10, {1, 2}, 1, 0},   {4, 10, {1, 2}, 5, 0},   {9, 10, {1, 2}, 10, 0},
      {10, 10, {1, 2}, 3, 1},  {17, 10, {1, 2}, 10, 1}, {18, 10, {1, 2}, 3, 2},
      // A tutorial number outside the list removes nothing but still shifts the cycle.
      {10, 10, {11}, 10, 0},   {11, 10, {11}, 1, 1},
      // One template and no tutorial: always template 1; loops follow the record.
      {0, 1, {}, 1, 0},        {1, 1, {}, 1, 1},        {5, 1, {}, 1, 5},
      // A count set by code outside 1..1000 is held inside it rather than filling the memory.
      {0, 2147483647, {}, 1, 0}, {1000, 2147483647, {}, 1, 1}, {0, -5, {}, 1, 0},
  };
  for (const ChoiceCase& c : cases) {
    const auto choice = LevelSpawnManager::Choose(c.level, c.levelCount, c.tutorialLevels);
    EXPECT_EQ(choice.levelName, c.levelName) << "level " << c.level << " of " << c.levelCount;
    EXPECT_EQ(choice.loops, c.loops) << "level " << c.level << " of " << c.levelCount;
  }
}

TEST(LevelChoice, WhenEveryTemplateIsATutorialLevelAllOfThemCycle) {
  sf::LogCapture log;
  const auto choice = LevelSpawnManager::Choose(2, 2, {1, 2});
  // Only the range is checked, since either template is acceptable; the single error line is the
  // firm part.
  EXPECT_GE(choice.levelName, 1);
  EXPECT_LE(choice.levelName, 2);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, sf::LogLevel::Error);
}

class LevelSpawn : public ::testing::Test, public GameFixture {};

TEST_F(LevelSpawn, TheSceneSpawnsTheTemplateOfTheRecordAfterEachReload) {
  Boot();
  Seconds(1);
  ASSERT_TRUE(LevelSpawnManager::currentLevel);
  EXPECT_EQ(LevelSpawnManager::currentLevel->name, "Level 1");

  // Three templates with tutorial {1}: the record's level 4 cycles to template 3.
  SA::SaveData.level = 4;
  // The record must be changed before the reload, because the spawn reads it while the scene is
  // set up.
  SA::ReloadScene(1);
  Seconds(1);
  ASSERT_TRUE(LevelSpawnManager::currentLevel);
  EXPECT_EQ(LevelSpawnManager::currentLevel->name, "Level 3");
  EXPECT_EQ(LevelSpawnManager::scr->levelNumber, 5);
  EXPECT_EQ(LevelSpawnManager::scr->levelName, 3);
  EXPECT_EQ(LevelSpawnManager::scr->loops, 1);
}

TEST_F(LevelSpawn, TheTestSwitchSpawnsItsTemplateAndKeepsTheLevelName) {
  StoreLevelTemplates();
  SA::SaveData.level = 1;
  sf::SceneObject* object = Inactive("Levels");
  auto* levels = object->AddComponent<LevelSpawnManager>();
  levels->levelCount = 3;
  // No template has this number, so finding 42 afterwards proves that the switch left the field
  // alone. levelNumber still follows the record: 1 + 1 = 2.
  levels->levelName = 42;
  levels->openThis = true;
  levels->openThisLevel = engine.resources.Load<sf::ObjectTemplate>("Levels/Level 3");
  object->SetActive(true);
  Frames(1);
  ASSERT_TRUE(LevelSpawnManager::currentLevel);
  EXPECT_EQ(LevelSpawnManager::currentLevel->name, "Level 3");
  EXPECT_EQ(levels->levelName, 42);
  EXPECT_EQ(levels->levelNumber, 2);
}

}  // namespace
}  // namespace stickfall::test
