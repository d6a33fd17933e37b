#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetChecker.h"
#include "engine/core/Engine.h"
#include "game/framework/GameContent.h"

namespace stickfall::test {
namespace {

// A small assets folder of the test's own, checked the way `stickfall assets check` checks.
class WaveChecks : public ::testing::Test {
 protected:
  WaveChecks() {
    RegisterGameContent();
    root = std::filesystem::temp_directory_path() /
           ("stickfall-wave-checks-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    Write("Enemies/Junior.json",
          R"({"kind": "template", "root": {"name": "Junior", "components": [{"type": "JuniorBoss"}]}})");
    Write("Enemies/Big.json",
          R"({"kind": "template", "root": {"name": "Big", "components": [{"type": "BigBoss"}]}})");
    Write("Enemies/Huggy.json",
          R"({"kind": "template", "root": {"name": "Huggy", "active": false,
              "components": [{"type": "Huggy"}]}})");
  }
  ~WaveChecks() override { std::filesystem::remove_all(root); }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
  // A level whose wave (on its child "Wave") has these fields; the huggy stands beside it.
  void Level(int number, const std::string& fields) {
    Write("Levels/Level " + std::to_string(number) + ".json",
          R"({"kind": "template", "root": {"name": "Level", "children": [
              {"name": "Wave", "components": [{"type": "EnemyController", "fields": {)" +
              fields + R"(}}], "children": [{"instance": "Enemies/Huggy", "name": "Huggy"}]}]}})");
  }
  std::vector<std::string> Check(const std::string& only) {
    return sf::AssetChecker::CheckFolder(engine, root, only);
  }
  std::string At(int level) {
    return root.filename().string() + "/Levels/Level " + std::to_string(level) +
           ".json: /root/children/0/components/0: ";
  }

  std::filesystem::path root;
  sf::Engine engine;
};

constexpr const char* kPrefs = R"("smallBossPref": "Enemies/Junior", "bigBossPref": "Enemies/Big")";

TEST_F(WaveChecks, LevelsThatCanNeverEndOrStartNothingAreReported) {
  const std::string prefs = kPrefs;
  // The first level plays on the save's level 0, which starts only a junior boss.
  Level(1, prefs + R"(, "bigBossCount": 1, "spawnBigBossFirst": true)");
  Level(2, prefs + R"(, "bigBossType": "huggy", "bossList": [null, "Wave/Huggy", null],
                      "smallBossCount": 2)");
  Level(3, prefs + R"(, "bigBossCount": 2)");
  Level(4, prefs);
  Level(5, prefs + R"(, "smallBossCount": 3, "bigBossCount": 1, "firstOneHaveColor": true,
                      "firstOnesColorIndex": [4, 1])");
  Level(6, prefs + R"(, "bigBossType": "spider", "bossList": [null, "Wave/Huggy", null])");
  Level(7, R"("smallBossCount": 2, "bigBossCount": 1, "bigBossPref": "Enemies/Junior",
              "firstOneHaveColor": true, "firstOnesColorIndex": [6])");
  Level(8, prefs + R"(, "bigBossType": "huggy", "bossList": [null, "Wave/Huggy", null])");
  EXPECT_EQ(Check("Levels"),
            (std::vector<std::string>{
                At(1) + "the first level starts only its first junior boss, and this one has "
                        "none (the game starts a big boss instead): give it a junior boss",
                At(2) + "a level with a large monster has smallBossCount 2 and bigBossCount 0: "
                        "those bosses never start (set both to 0)",
                At(3) + "a wave of big bosses only starts none of them without "
                        "spawnBigBossFirst (the game starts the first anyway): set "
                        "spawnBigBossFirst",
                At(4) + "the wave has no monsters: the level can never be won",
                At(6) + "bigBossType names bossList[0], which is not a large monster: the level "
                        "has nothing to fight",
                At(7) + "smallBossPref must be a template with a JuniorBoss on its root",
                At(7) + "bigBossPref must be a template with a BigBoss on its root",
                At(7) + "firstOnesColorIndex holds 6: monster colours are 0 to 5 "
                        "(GameManager.monsterMaterials)",
            }));
}

TEST_F(WaveChecks, AWaveWrittenInASceneIsCheckedWhereItStands) {
  Write("Scenes/Arena.json", R"({"kind": "scene", "objects": [{"name": "Camera"},
      {"name": "Arena", "children": [{"name": "Wave", "components": [{"type": "LevelPrefabName"},
          {"type": "EnemyController", "fields": {"firstOneHaveColor": true}}]}]}]})");
  EXPECT_EQ(Check("Scenes"),
            (std::vector<std::string>{
                root.filename().string() +
                    "/Scenes/Arena.json: /objects/1/children/0/components/1: the wave has no "
                    "monsters: the level can never be won",
                root.filename().string() +
                    "/Scenes/Arena.json: /objects/1/children/0/components/1: firstOneHaveColor "
                    "is set but firstOnesColorIndex is empty",
            }));
}

}  // namespace
}  // namespace stickfall::test
