/*
 * Writes small JSON monsters, levels and scenes into a temporary folder, runs the asset checker
 * over one subfolder at a time and compares the complete list of messages with the expected one.
 * The fixture puts down three bare monsters, a test adds or replaces files through Write or Level,
 * and Check then reads the folder, so the files have to be written first. Because whole lists are
 * compared in order, a file with no fault is tested by its absence from the list, and an extra or
 * reworded message fails a test just as a lost one does.
 */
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
    // The process id keeps runs going on at the same time apart; cases within one process use the
    // same path one after another.
    root = std::filesystem::temp_directory_path() /
           ("stickfall-wave-checks-" + std::to_string(getpid()));
    // A run that never reached its destructor may have left files under the same process id, and a
    // leftover level would add messages to the exact lists compared below.
    std::filesystem::remove_all(root);
    // Bare monsters, a root with the boss component and no parts or holders, are enough for a
    // wave's prefab fields to name. The body part test overwrites them with fuller ones.
    Write("Enemies/Junior.json",
          R"({"kind": "template", "root": {"name": "Junior", "components": [{"type": "JuniorBoss"}]}})");
    Write("Enemies/Big.json",
          R"({"kind": "template", "root": {"name": "Big", "components": [{"type": "BigBoss"}]}})");
    // Level instances this one under its wave, which is what lets a bossList entry say
    // "Wave/Huggy".
    Write("Enemies/Huggy.json",
          R"({"kind": "template", "root": {"name": "Huggy", "active": false,
              "components": [{"type": "Huggy"}]}})");
  }
  ~WaveChecks() override { std::filesystem::remove_all(root); }

  // Writing to a path again replaces the earlier text. The stream is a temporary, so the file is
  // flushed and closed when the statement ends, before a following Check can read it.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
  // A level whose wave (on its child "Wave") has these fields and is built by the level's start
  // unless `unbuilt`; the huggy stands beside it.
  void Level(int number, const std::string& fields, bool unbuilt = false) {
    // Starts with a comma because it is spliced in after the EnemyController inside Wave's
    // components array; left empty, the controller is the array's one entry and nothing calls
    // BossActiveSetting.
    const std::string start = unbuilt ? "" : R"(, {"type": "ActionsScript", "fields": {"onPlay":
        [{"target": "Wave", "method": "EnemyController.BossActiveSetting"}]}})";
    // The "}}" after the caller's fields closes first the fields object and then the component, so
    // `fields` must be bare members without braces or a trailing comma.
    Write("Levels/Level " + std::to_string(number) + ".json",
          R"({"kind": "template", "root": {"name": "Level", "children": [
              {"name": "Wave", "components": [{"type": "EnemyController", "fields": {)" +
              fields + "}}" + start +
              R"(], "children": [{"instance": "Enemies/Huggy", "name": "Huggy"}]}]}})");
  }
  // `only` names a subfolder of root and narrows the messages to it: faults of the monsters under
  // Enemies do not show up when Levels is checked.
  std::vector<std::string> Check(const std::string& only) {
    return sf::AssetChecker::CheckFolder(engine, root, only);
  }
  // The prefix of a message about a level's wave. Messages start at the folder's own name, not its
  // full path, and the pointer is to Wave, the root's first child, and its first component, the
  // EnemyController. Adding a component before it in Level would shift the index here.
  std::string At(int level) {
    return root.filename().string() + "/Levels/Level " + std::to_string(level) +
           ".json: /root/children/0/components/0: ";
  }

  std::filesystem::path root;
  sf::Engine engine;
};

// Has no trailing comma, so fields added after it begin with ", ".
constexpr const char* kPrefs = R"("smallBossPref": "Enemies/Junior", "bigBossPref": "Enemies/Big")";

// Levels 5 and 8 are the sound ones, with no message expected; the others have at least one fault
// each.
TEST_F(WaveChecks, LevelsThatCanNeverEndOrStartNothingAreReported) {
  const std::string prefs = kPrefs;
  // The first level plays on the save's level 0, which starts only a junior boss.
  Level(1, prefs + R"(, "bigBossCount": 1, "spawnBigBossFirst": true)");
  // The huggy is found in bossList[1], so the only fault left is the junior boss count beside a
  // large monster.
  Level(2, prefs + R"(, "bigBossType": "huggy", "bossList": [null, "Wave/Huggy", null],
                      "smallBossCount": 2)");
  Level(3, prefs + R"(, "bigBossCount": 2)");
  Level(4, prefs);
  // Both colours, 4 and 1, lie within 0 to 5, and the junior bosses come with a big one, so this
  // wave passes.
  Level(5, prefs + R"(, "smallBossCount": 3, "bigBossCount": 1, "firstOneHaveColor": true,
                      "firstOnesColorIndex": [4, 1])");
  Level(6, prefs + R"(, "bigBossType": "spider", "bossList": [null, "Wave/Huggy", null])");
  // The same bossList as level 2, but a spider is looked up at index 0, which is null here.
  Level(7, R"("smallBossCount": 2, "bigBossCount": 1, "bigBossPref": "Enemies/Junior",
              "firstOneHaveColor": true, "firstOnesColorIndex": [6])");
  Level(8, prefs + R"(, "bigBossType": "huggy", "bossList": [null, "Wave/Huggy", null])");
  // Passing true leaves out the start action; the wave itself has two junior bosses and is
  // otherwise in order.
  Level(10, prefs + R"(, "smallBossCount": 2)", true);
  // Files come in text order, so level 10 stands between 1 and 2. Level 7 gives three messages:
  // one wave's faults are reported together, not just the first.
  EXPECT_EQ(Check("Levels"),
            (std::vector<std::string>{
                At(1) + "the first level starts only its first junior boss, and this one has "
                        "none (the game starts a big boss instead): give it a junior boss",
                At(10) + "nothing in this file calls EnemyController.BossActiveSetting (for "
                         "instance an ActionsScript's onPlay), so the wave is never built and the "
                         "level never ends",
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

// The same wave checks have to work in a scene, where pointers begin at /objects instead of /root.
TEST_F(WaveChecks, AWaveWrittenInASceneAndTheMonsterColoursAreCheckedWhereTheyStand) {
  // LevelPrefabName stands before the controller, so its messages must say components/1. The two
  // null materials still count as entries, which gives "holds 2".
  Write("Scenes/Arena.json", R"({"kind": "scene", "objects": [{"name": "Managers", "components": [
          {"type": "GameManager", "fields": {"monsterMaterials": [null, null]}}]},
      {"name": "Arena", "children": [{"name": "Wave", "components": [{"type": "LevelPrefabName"},
          {"type": "EnemyController", "fields": {"firstOneHaveColor": true}}]}]}]})");
  EXPECT_EQ(Check("Scenes"),
            (std::vector<std::string>{
                root.filename().string() +
                    "/Scenes/Arena.json: /objects/0/components/0: monsterMaterials holds 2 "
                    "materials: the wave colours junior bosses 0 to 5, so it needs six (0 is red)",
                root.filename().string() +
                    "/Scenes/Arena.json: /objects/1/children/0/components/1: nothing in this "
                    "file calls EnemyController.BossActiveSetting (for instance an "
                    "ActionsScript's onPlay), so the wave is never built and the level never "
                    "ends",
                root.filename().string() +
                    "/Scenes/Arena.json: /objects/1/children/0/components/1: the wave has no "
                    "monsters: the level can never be won",
                root.filename().string() +
                    "/Scenes/Arena.json: /objects/1/children/0/components/1: firstOneHaveColor "
                    "is set but firstOnesColorIndex is empty",
            }));
}

// A holder object for a template: {"name": name, "components": [{"type": type}]}.
std::string Holder(const std::string& name, const std::string& type) {
  return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"("}]})";
}
// A body part with holders H0..H(count-1) of `type`, and these extra fields.
std::string Part(const std::string& name, const std::string& partType, int count,
                 const std::string& holderType, const std::string& fields = "") {
  // With count 3 this becomes H0, H1 and H2 with two commas between them; a count of 0 would give
  // an empty children array.
  std::string holders;
  for (int i = 0; i < count; ++i) {
    holders += (i > 0 ? ", " : "") + Holder("H" + std::to_string(i), holderType);
  }
  // The comma before the extra fields is added only when there are some, since JSON allows no
  // trailing comma.
  return R"({"name": ")" + name + R"(", "components": [{"type": ")" + partType +
         R"(", "fields": {"myPartType": "body")" + (fields.empty() ? "" : ", " + fields) +
         R"(}}], "children": [)" + holders + "]}";
}

// Each monster has its own mix of faults, and Godzilla has none.
TEST_F(WaveChecks, MonstersWhosePartsAndHoldersDisagreeOrThatDieTooSoonOrNeverAreReported) {
  const std::string junior = "JuniorStickmanHolder";
  const std::string large = "StickmanHolder";
  // Leg's first holder is in its subtree and its additionalList; its third is not the boss's.
  Write("Enemies/Junior.json",
        R"({"kind": "template", "root": {"name": "Junior", "components": [{"type": "JuniorBoss",
            "fields": {"stickmanHolders": ["Leg/H0", "Leg/H1"]}}], "children": [)" +
            Part("Leg", "BodyPartJunior", 3, junior, R"("additionalList": ["Leg/H0"])") + "]}}");
  // Both holders are in stickmanHolders, so the number of parts is the one fault: two parts can
  // never give a third severing.
  Write("Enemies/Big.json",
        R"({"kind": "template", "root": {"name": "Big", "components": [{"type": "BigBoss",
            "fields": {"stickmanHolders": ["A/H0", "B/H0"]}}], "children": [)" +
            Part("A", "BodyPartJunior", 1, junior) + ", " + Part("B", "BodyPartJunior", 1, junior) +
            "]}}");
  // Four holders in all, but only two parts: the spider's death is counted in severed parts, not
  // in holders.
  Write("Enemies/Spider.json",
        R"({"kind": "template", "root": {"name": "Spider", "components": [{"type": "Spider"}],
            "children": [)" + Part("A", "BodyPart", 2, large) + ", " +
            Part("B", "BodyPart", 2, large) + "]}}");
  // The huggy stands in an arena beside a holder that is not on it, which one of its parts lists.
  Write("Enemies/Huggy.json",
        R"({"kind": "template", "root": {"name": "Arena", "children": [)" + Holder("Stray", large) +
            R"(, {"name": "Huggy", "components": [{"type": "Huggy"}], "children": [)" +
            Part("A", "BodyPart", 1, large, R"("additionalList": ["Stray"])") + ", " +
            Part("B", "BodyPart", 1, large) + ", " + Part("C", "BodyPart", 1, large) + "]}]}}");
  // Four parts with one holder each draw no message, so this file is missing from the list below.
  Write("Enemies/Godzilla.json",
        R"({"kind": "template", "root": {"name": "Godzilla", "components": [{"type": "Godzilla"}],
            "children": [)" + Part("A", "BodyPart", 1, large) + ", " + Part("B", "BodyPart", 1, large) +
            ", " + Part("C", "BodyPart", 1, large) + ", " + Part("D", "BodyPart", 1, large) + "]}}");
  const std::string folder = root.filename().string() + "/Enemies/";
  // Junior's three messages come from one part: H0 is reached by subtree and by additionalList, H2
  // is not among the boss's two holders, and 2 - 10 is below zero, so the first death already
  // meets the limit. With 12 holders it would take two deaths. Huggy's pointer is children/1
  // because the stray holder is the arena's first child.
  EXPECT_EQ(Check("Enemies"),
            (std::vector<std::string>{
                folder + "Big.json: /root/components/0: a big boss dies only when its third body "
                         "part is severed, and this one has 2: it can never die",
                folder + "Huggy.json: /root/children/1/components/0: a huggy dies when its fourth "
                         "body part is severed, and this one has 3: it can never die",
                folder + "Huggy.json: /root/children/1/components/0: body part \"A\" lists holder "
                         "\"Stray\", which is not on the monster: its stickman never dies with the "
                         "monster",
                folder + "Junior.json: /root/components/0: body part \"Leg\" lists holder "
                         "\"Leg/H0\" twice (its subtree and additionalList, or additionalList "
                         "twice): each holder belongs to a part once",
                folder + "Junior.json: /root/components/0: holder \"Leg/H2\" of body part \"Leg\" "
                         "is missing from stickmanHolders: no runner ever fills it, and the part "
                         "waits for its stickman",
                folder + "Junior.json: /root/components/0: a junior boss of 2 holders dies at its "
                         "first stickman's death (it dies once holders - 10 have died): give it 12 "
                         "or more",
                folder + "Spider.json: /root/components/0: a spider dies when its third body part "
                         "is severed, and this one has 2: it can never die",
            }));
  // A level that instances a monster leaves its faults to the monster's own file.
  Write("Levels/Level 9.json", R"({"kind": "template", "root": {"name": "Level 9", "children": [
      {"instance": "Enemies/Junior", "name": "Junior"}, {"instance": "Enemies/Spider"}]}})");
  // Empty although the Junior and Spider it instances have four faults between them, so a shared
  // monster's fault is reported once and not again for each level that uses it.
  EXPECT_EQ(Check("Levels"), std::vector<std::string>{});
}

}  // namespace
}  // namespace stickfall::test
