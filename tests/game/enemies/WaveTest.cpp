#include <algorithm>

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/core/Log.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "tests/game/enemies/WaveFixture.h"

namespace stickfall::test {
namespace {

using Monster = EnemyController::Monster;

class WaveTest : public ::testing::Test, public WaveFixture {};

TEST_F(WaveTest, JuniorBossesStandAlternatelyLeftAndRightOneUnitApartAndWaitInactive) {
  MakeWave(5, 0, Monster::empty)->BossActiveSetting();
  ASSERT_EQ(wave->smallBossList.size(), 5u);
  const JuniorBoss* first = wave->smallBossList[0].Get();
  const JuniorBoss* second = wave->smallBossList[1].Get();
  // The first is red, the second keeps its template's colour.
  EXPECT_EQ(first->myColor, 0);
  EXPECT_EQ(first->aliveMaterial, &red);
  EXPECT_EQ(second->myColor, 4);
  EXPECT_EQ(second->aliveMaterial, &templateMat);
  for (size_t k = 0; k < 5; ++k) {
    const JuniorBoss* boss = wave->smallBossList[k].Get();
    const glm::vec3 at = Place(boss);
    SCOPED_TRACE(k);
    EXPECT_EQ(boss->transform().parent(), &wave->transform());
    EXPECT_EQ(boss->startPos, at);
    EXPECT_FLOAT_EQ(at.y, -0.24f);
    EXPECT_GE(std::abs(at.x), 0.25f);
    EXPECT_LE(std::abs(at.x), 1.5f);
    EXPECT_EQ(at.x < 0, k % 2 == 0) << "even ones stand left";
    if (k <= 2) {
      EXPECT_FLOAT_EQ(at.z, -static_cast<float>(k));
    } else {
      EXPECT_GE(at.z, -2.0f);
      EXPECT_LE(at.z, -1.5f);
    }
    if (k >= 2) {
      EXPECT_FALSE(boss->gameObject().activeSelf()) << "waits until a death starts it";
      EXPECT_EQ(boss->aliveMaterial, &colors[boss->myColor]);
    }
  }
}

TEST_F(WaveTest, OnLevelZeroAndBesideALargeMonsterEveryJuniorBossStandsOnTheCentreLine) {
  SA::SaveData.level = 0;
  MakeWave(4, 0, Monster::empty)->BossActiveSetting();
  for (const auto& boss : wave->smallBossList) EXPECT_FLOAT_EQ(Place(boss.Get()).x, 0);
  EXPECT_EQ(wave->smallBossList[0]->aliveMaterial, &red);
}

TEST_F(WaveTest, ALargeMonsterIsWokenAndIsTheWholeWaveWhichItsDeathWins) {
  sf::LogCapture log;
  MakeWave(3, 1, Monster::huggy)->BossActiveSetting();
  ASSERT_EQ(wave->activeMonster.size(), 1u);
  EXPECT_EQ(&wave->activeMonster[0]->gameObject(), wave->bossList[1].Get());
  EXPECT_TRUE(wave->bossList[1]->activeSelf());
  EXPECT_FALSE(wave->bossList[0]->activeSelf());
  EXPECT_FALSE(wave->bossList[2]->activeSelf());
  // The bosses of such a level are built, centred, and never started.
  ASSERT_EQ(wave->smallBossList.size(), 3u);
  ASSERT_EQ(wave->bigBossList.size(), 1u);
  for (const auto& boss : wave->smallBossList) {
    EXPECT_FLOAT_EQ(Place(boss.Get()).x, 0);
    EXPECT_FALSE(boss->gameObject().activeSelf());
  }
  EXPECT_FALSE(wave->bigBossList[0]->gameObject().activeSelf());
  EXPECT_TRUE(log.Contains(sf::LogLevel::Warning,
                           "EnemyController: a level with a large monster has 3 junior and 1 big "
                           "bosses too; they never start, and the level ends with the monster"));

  // A large monster that content left standing outside the wave dies first: the wave's own
  // monster stays in play, and the level goes on.
  auto* stray = wave->bossList[0]->GetComponent<BossManager>();
  stray->isDead = true;
  wave->DeadControl(false, false);
  ASSERT_EQ(wave->activeMonster.size(), 1u);
  EXPECT_EQ(&wave->activeMonster[0]->gameObject(), wave->bossList[1].Get());
  EXPECT_TRUE(SA::IsGame());

  // Its death ends the level although the bosses it stood with never died.
  wave->activeMonster[0]->isDead = true;
  wave->DeadControl(false, false);
  EXPECT_TRUE(wave->activeMonster.empty());
  EXPECT_FALSE(SA::IsGame());
  EXPECT_EQ(SA::SaveData.level, 3) << "a win advances the record";
}

TEST_F(WaveTest, RandomColoursSkipTwoOnTheSecondAndThirdEnvironments) {
  for (int env : {0, 1, 2}) {
    SCOPED_TRACE(env);
    ground->envIndex = env;
    EnemyController* w = MakeWave(40, 0, Monster::empty);
    w->BossActiveSetting();
    EXPECT_EQ(w->envIndex(), env);
    std::set<int> seen;
    for (size_t k = 2; k < w->smallBossList.size(); ++k) seen.insert(w->smallBossList[k]->myColor);
    EXPECT_EQ(seen.count(2) == 1, env == 0);
    EXPECT_EQ(*seen.rbegin(), 5);
  }
}

TEST_F(WaveTest, AColourListColoursTheFirstJuniorBossOrTheFirstTwo) {
  struct Case {
    std::vector<int> list;
    int first, second;  // colours of junior bosses 0 and 1
  };
  for (const Case& c : {Case{{3}, 3, 4}, Case{{3, 1, 5}, 3, 1}, Case{{5, 2}, 5, 2}}) {
    SCOPED_TRACE(c.list.size());
    static std::vector<int> list;
    list = c.list;
    EnemyController* w = MakeWave(3, 0, Monster::empty, [](EnemyController& e) {
      e.firstOneHaveColor = true;
      e.firstOnesColorIndex = list;
    });
    w->BossActiveSetting();
    EXPECT_FALSE(w->firstOneHaveColor) << "the list is used once";
    EXPECT_EQ(w->smallBossList[0]->myColor, c.first);
    EXPECT_EQ(w->smallBossList[0]->aliveMaterial, &colors[c.first]);
    EXPECT_EQ(w->smallBossList[1]->myColor, c.second) << "one entry: the second keeps its own";
  }
}

TEST_F(WaveTest, BigBossesStandOneOrTwoBackAndTheSideOfEachDecidesTheNextOnesColour) {
  MakeWave(0, 1, Monster::empty, [](EnemyController& e) { e.spawnBigBossFirst = true; })
      ->BossActiveSetting();
  const glm::vec3 single = wave->bigBossList[0]->startPos;
  EXPECT_TRUE(single.x == 0 || std::abs(single.x + 0.001f) < 1e-6f) << single.x;
  EXPECT_FALSE(wave->bigBossList[0]->isRed) << "above level 0, the first is blue";
  EXPECT_EQ(wave->bigBossList[0]->aliveMaterial, &blue);

  EnemyController* w =
      MakeWave(0, 12, Monster::empty, [](EnemyController& e) { e.spawnBigBossFirst = true; });
  w->BossActiveSetting();
  for (size_t j = 0; j < w->bigBossList.size(); ++j) {
    const BigBoss* boss = w->bigBossList[j].Get();
    SCOPED_TRACE(j);
    EXPECT_TRUE(boss->startPos.x == 0 || boss->startPos.x == -1);
    EXPECT_TRUE(boss->startPos.z == -1 || boss->startPos.z == -2);
    EXPECT_FLOAT_EQ(boss->startPos.y, -0.24f);
    // Each one's side is the sign the next one's colour reads: -1 makes it red.
    if (j > 0) {
      EXPECT_EQ(boss->isRed, w->bigBossList[j - 1]->startPos.x == -1);
    }
    EXPECT_EQ(boss->aliveMaterial, boss->isRed ? &red : &blue);
  }
}

TEST_F(WaveTest, BuildsOncePerLevelFromTheLevelAndGroundItFindsWhenCalled) {
  SA::SaveData.level = 3;
  ground->envIndex = 0;
  MakeWave(3, 0, Monster::empty);
  // Whatever the start of the level did after the wave's first frame is what counts.
  SA::SaveData.level = 0;
  ground->envIndex = 2;
  wave->BossActiveSetting();
  EXPECT_EQ(wave->level, 0);
  EXPECT_EQ(wave->envIndex(), 2);
  for (const auto& boss : wave->smallBossList) EXPECT_FLOAT_EQ(Place(boss.Get()).x, 0);

  const size_t children = wave->transform().childCount();
  wave->BossActiveSetting();  // a list that was not emptied calls it again
  EXPECT_EQ(wave->smallBossList.size(), 3u);
  EXPECT_EQ(wave->transform().childCount(), children);
}

TEST_F(WaveTest, ChangeVerticalDirectionOnlyEverFlipsTowardsTheAskedSign) {
  MakeWave(0, 0, Monster::empty);
  struct Case {
    float speed;
    bool forward;
    float after;
  };
  for (const Case& c : {Case{2, true, -2}, Case{-2, true, -2}, Case{-2, false, 2},
                        Case{2, false, 2}, Case{0, true, 0}}) {
    wave->verticalSpeed = c.speed;
    wave->ChangeVerticalDirection(c.forward);
    EXPECT_EQ(wave->verticalSpeed, c.after) << c.speed << (c.forward ? " forward" : " back");
  }
}

// Big boss `index` in play, standing at `at` (the avatar is at the origin).
BigBoss* StartedBig(EnemyController& w, size_t index, const glm::vec3& at) {
  BigBoss* boss = w.bigBossList[index].Get();
  boss->gameObject().SetActive(true);
  boss->transform().SetPosition(at);
  // The wave's own start may have put it in play already: listed twice, it would advance twice.
  if (std::find(w.activeBigBossList.begin(), w.activeBigBossList.end(), sf::Ref<BigBoss>(boss)) ==
      w.activeBigBossList.end()) {
    w.activeBigBossList.push_back(boss);
  }
  return boss;
}

TEST_F(WaveTest, BigBossesAdvanceOnlyWhileMoveIsSetClosingAShareOfTheirDepthEachFrame) {
  MakeWave(0, 2, Monster::empty, [](EnemyController& e) { e.spawnBigBossFirst = true; });
  wave->BossActiveSetting();
  BigBoss* boss = StartedBig(*wave, 0, {1, 0, 20});
  Frames(10);
  EXPECT_FLOAT_EQ(boss->transform().position().z, 20) << "move is off until the avatar idles";
  wave->StartMoving(true);
  Frames(1);
  const float share = static_cast<float>(kFrame) * EnemyController::kAdvanceRate;
  EXPECT_NEAR(boss->transform().position().z, 20 - 20 * share, 1e-4f);
  EXPECT_FLOAT_EQ(boss->transform().position().x, 1) << "only depth is closed";
  wave->StartMoving(false);
  const float held = boss->transform().position().z;
  Frames(5);
  EXPECT_FLOAT_EQ(boss->transform().position().z, held);
}

TEST_F(WaveTest, AMonsterWithinFiveUnitsLosesTheLevelOnceBrakesTheGroundAndSlidesTheWaveBack) {
  MakeWave(0, 2, Monster::empty, [](EnemyController& e) { e.spawnBigBossFirst = true; });
  wave->BossActiveSetting();
  int ends = 0;
  SA::onEnd.Add([&ends](bool win) {
    EXPECT_FALSE(win);
    ++ends;
  });
  ground->moveSpeed = 2;
  // Two monsters reach the avatar in the same frame.
  BigBoss* near = StartedBig(*wave, 0, {0, 0, 5.02f});
  StartedBig(*wave, 1, {0, 0, 5.01f});
  wave->StartMoving(true);
  Frames(1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(SA::IsGame());
  EXPECT_TRUE(player->_isDead);
  EXPECT_TRUE(wave->isGameEnding());
  EXPECT_FALSE(wave->move());
  wave->StartMoving(true);
  EXPECT_FALSE(wave->move()) << "move is frozen once the level is ending";

  // The braking: 4 units a second eased to 0 over half a second, the first step at once.
  const float first = ground->moveSpeed;
  EXPECT_NEAR(first, 4 - 4 * (kFrame / 0.5), 1e-4);
  Frames(10);
  const float braking = ground->moveSpeed;
  EXPECT_LT(braking, first);
  wave->EndGame();  // another arrival later on changes nothing: the braking goes on
  Frames(1);
  EXPECT_LT(ground->moveSpeed, braking);
  EXPECT_EQ(ends, 1);
  Frames(25);
  EXPECT_EQ(ground->moveSpeed, 0) << "the step that reaches half a second writes 0";

  // After the loss the wave slides back towards local z -50 though the level is over.
  const float z = near->transform().localPosition().z;
  Frames(1);
  const float after = near->transform().localPosition().z;
  EXPECT_NEAR(after, z + (-50 - z) * static_cast<float>(kFrame) * 0.05f, 1e-4f);
}

TEST_F(WaveTest, TheAimFollowsTheLargeMonsterFirstThenTheJuniorBossesThenTheBigOnes) {
  MakeWave(2, 1, Monster::empty);
  wave->BossActiveSetting();
  // The test puts monsters in play by hand: out with the two junior bosses the wave started.
  wave->activeSmallBossList.clear();
  EXPECT_EQ(wave->CurrentStickmanCount(), -1) << "no monster in play yet";

  auto holderAt = [this](const glm::vec3& at) {
    sf::SceneObject* object = engine.CreateObject("Holder");
    object->transform().SetPosition(at);
    return object->AddComponent<JuniorStickmanHolder>();
  };
  BigBoss* big = wave->bigBossList[0].Get();
  big->activeStickmanList.push_back(holderAt({7, 0, 0}));
  wave->activeBigBossList.push_back(big);
  EXPECT_EQ(wave->CurrentStickmanCount(), 1);
  EXPECT_EQ(wave->CurrentStickmanPosition(0), glm::vec3(7, 0, 0));

  JuniorBoss* junior = wave->smallBossList[1].Get();
  wave->activeSmallBossList.push_back(junior);
  EXPECT_EQ(wave->CurrentStickmanCount(), 0) << "a junior boss whose runners are on their way";
  junior->activeStickmanList.push_back(holderAt({1, 2, 3}));
  junior->activeStickmanList.push_back(holderAt({4, 5, 6}));
  EXPECT_EQ(wave->CurrentStickmanCount(), 2);
  EXPECT_EQ(wave->CurrentStickmanPosition(1), glm::vec3(4, 5, 6));
  EXPECT_EQ(wave->CurrentStickmanPosition(5), glm::vec3(0)) << "an index past the list";
}

TEST_F(WaveTest, RagdollsAreThrownFromTheWavesObject) {
  MakeWave(0, 0, Monster::empty);
  EXPECT_EQ(StickmanRagdoll::explosionCentre.Get(), &wave->gameObject());
}

TEST_F(WaveTest, TheTimedSpawnerPlacesOneEnemyTwoUnitsBeforeItsAnchorEveryTenSeconds) {
  sf::SceneObject* anchor = engine.CreateObject("Anchor");
  anchor->transform().SetPosition({9, 1, 20});
  sf::SceneObject* spawner = engine.CreateObject("Spawner");
  spawner->SetActive(false);
  auto* manager = spawner->AddComponent<EnemyManager>();
  manager->bossController = anchor;
  manager->enemyPref = Template("Test/Enemy", "");
  manager->enemyPref->root()->SetActive(false);
  spawner->SetActive(true);
  Seconds(9.9);
  EXPECT_EQ(spawner->transform().childCount(), 0u);
  Seconds(0.2);
  ASSERT_EQ(spawner->transform().childCount(), 1u);
  const sf::SceneObject& enemy = spawner->transform().GetChild(0)->gameObject();
  EXPECT_TRUE(enemy.activeSelf());
  const glm::vec3 at = enemy.transform().position();
  EXPECT_GE(at.x, -3.5f);
  EXPECT_LE(at.x, 3.5f);
  EXPECT_FLOAT_EQ(at.y, 1);
  EXPECT_FLOAT_EQ(at.z, 18);
  EXPECT_LT(manager->t(), 0.2f);
}

}  // namespace
}  // namespace stickfall::test

namespace stickfall::test {
namespace {

// The wave's starting rules and death bookkeeping, played with real bosses of no holders (a
// junior boss of none dies at its first ClosedStickman, a big boss at its third severed part).
// Each step kills the oldest monster in play, junior bosses first, and the step's state is the
// next junior and big boss indexes, then whether the level is won.
struct Starts {
  const char* name;
  int level, juniors, bigs;
  bool bigFirst, oneFirst;
  std::vector<std::array<int, 3>> steps;  // {smallBossIndex, bigBossIndex, won}, start first
};

TEST_F(WaveTest, EachDeathStartsTheNextMonstersAndTheLastOneWins) {
  const Starts cases[] = {
      // Two start; each death brings two while two wait, then one; the big boss after the last.
      {"plain", 2, 5, 1, false, false, {{2, 0, 0}, {4, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 0},
                                        {5, 1, 0}, {5, 1, 1}}},
      // The big boss first, the junior bosses after its death.
      {"big first", 2, 3, 1, true, false, {{0, 1, 0}, {2, 1, 0}, {3, 1, 0}, {3, 1, 0}, {3, 1, 1}}},
      // Level 0 starts one junior boss whatever the flags; the junior bosses its death starts
      // leave none for the big-first rule, which must not start past the end of the list.
      {"level 0, big first", 0, 3, 1, true, false, {{1, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 1, 0},
                                                     {3, 1, 1}}},
      // Big bosses only: started one at a time, whether or not the flag says so.
      {"level 0, big bosses only", 0, 0, 2, false, false, {{0, 1, 0}, {0, 2, 0}, {0, 2, 1}}},
      {"big bosses only", 2, 0, 2, false, false, {{0, 1, 0}, {0, 2, 0}, {0, 2, 1}}},
      {"one first", 2, 3, 0, false, true, {{1, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 1}}},
      {"a single junior boss", 2, 1, 0, false, false, {{1, 0, 0}, {1, 0, 1}}},
  };
  for (const Starts& c : cases) {
    SCOPED_TRACE(c.name);
    SA::SetIsGame(true);
    SA::SaveData.level = c.level;
    static const Starts* current;
    current = &c;
    EnemyController* w = MakeWave(c.juniors, c.bigs, Monster::empty, [](EnemyController& e) {
      e.spawnBigBossFirst = current->bigFirst;
      e.spawnOneBossFirst = current->oneFirst;
    });
    w->BossActiveSetting();
    if (c.oneFirst) {
      EXPECT_EQ(w->smallBossList[0]->startPos.x, 0);
      EXPECT_EQ(Place(w->smallBossList[0].Get()).x, 0);
    }
    for (size_t step = 0; step < c.steps.size(); ++step) {
      SCOPED_TRACE(step);
      EXPECT_EQ(w->smallBossIndex, c.steps[step][0]);
      EXPECT_EQ(w->bigBossIndex, c.steps[step][1]);
      EXPECT_EQ(!SA::IsGame(), c.steps[step][2] == 1);
      EXPECT_EQ(w->activeSmallBossList.size() + w->activeBigBossList.size(),
                static_cast<size_t>(w->smallBossIndex - w->smallDeadCount() + w->bigBossIndex -
                                    w->bigDeadCount()))
          << "every started boss not yet dead is in play";
      if (!w->activeSmallBossList.empty()) {
        w->activeSmallBossList.front()->ClosedStickman();
      } else if (!w->activeBigBossList.empty()) {
        BigBoss* boss = w->activeBigBossList.front().Get();
        for (auto part : {BodyPart::PartType::leftLeg, BodyPart::PartType::body,
                          BodyPart::PartType::head}) {
          boss->SeverBodyPart(part);
        }
      }
    }
  }
}

}  // namespace
}  // namespace stickfall::test
