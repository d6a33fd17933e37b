/*
 * Runs one level's wave from building to win or loss. BossActiveSetting builds the monsters once
 * and StartWave starts the first of them; after that, each death reported to DeadControl starts
 * the next ones and checks for the win. A junior boss moves smallBossIndex and joins
 * activeSmallBossList itself when it starts, so these lists and indexes are state that both sides
 * must keep in step. Each frame the wave pulls the big bosses and the large monster at the player,
 * and a catch goes through EndGame, which latches the loss, brakes the ground and lets the
 * monsters slide back.
 */
#include "game/enemies/EnemyController.h"

#include <algorithm>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/BossManager.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanHolder.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/flow/GameManager.h"
#include "game/framework/SA.h"
#include "game/shooting/PlayerController.h"
#include "game/world/InfinityEnviorement.h"

namespace stickfall {
namespace {

constexpr int kColorCount = 6;   // monster colours 0..5; 0 is red
constexpr float kStartY = -0.24f;
constexpr float kStopCarSpeed = 4;
constexpr float kStopCarSeconds = 0.5f;

// Gives 0 when there is no ground object, which callers cannot tell from a real environment 0.
int CurrentEnvIndex() {
  const InfinityEnviorement* ground = InfinityEnviorement::scr.Get();
  return ground != nullptr ? ground->envIndex : 0;
}

template <class T>
T* FirstLive(const std::vector<sf::Ref<T>>& list) {
  // Entries whose object is gone stay in the list as null refs, so they are skipped rather than
  // taken as the end.
  for (const sf::Ref<T>& entry : list) {
    if (T* live = entry.Get()) return live;
  }
  return nullptr;
}

// Moves `object` a share of the way towards `goal`, by world or local position.
void LerpWorld(sf::Transform& object, const glm::vec3& goal, float f) {
  // The share must lie in 0..1: 0 leaves the object where it is, 1 lands it on the goal, and more
  // would overshoot. The callers clamp it for that reason, since one long frame could push it past
  // 1.
  const glm::vec3 p = object.position();
  object.SetPosition(p + (goal - p) * f);
}
void LerpLocal(sf::Transform& object, const glm::vec3& goal, float f) {
  const glm::vec3 q = object.localPosition();
  object.SetLocalPosition(q + (goal - q) * f);
}

}  // namespace

void EnemyController::OnCreate() {
  scr = this;
  EnemyWaveLink::Register(*this, *this);
  StickmanRagdoll::explosionCentre = &gameObject();
}

void EnemyController::OnStart() {
  startPosZ = transform().position().z;
  level = SA::GetLevel();
  _envIndex = CurrentEnvIndex();
}

void EnemyController::OnUpdate() {
  // Kept outside the IsGame test, because the slide back starts only after the level has been
  // lost.
  MoveBackEnemies();
  if (SA::IsGame()) MoveEnemies();
}

void EnemyController::BossActiveSetting() {
  if (_built) return;
  _built = true;
  // Read now rather than trusting the first-frame copies: whatever started the level may have
  // run before this component's first frame.
  level = SA::GetLevel();
  _envIndex = CurrentEnvIndex();
  BuildWave();
  // Must follow BuildWave: the starting rules choose by the sizes of the lists that it fills.
  StartWave();
}

void EnemyController::BuildWave() {
  // The large monster.
  if (bigBossType != Monster::empty) {
    // The enumerator doubles as the index into bossList, so huggy wakes bossList[1]. Reordering
    // either one alone would wake the wrong monster.
    const size_t n = static_cast<size_t>(bigBossType);
    sf::SceneObject* object = n < bossList.size() ? bossList[n].Get() : nullptr;
    if (object == nullptr) {
      sf::Log::Warning("EnemyController: no large monster at bossList[" + std::to_string(n) +
                       "] for this level");
    } else {
      object->SetActive(true);
      if (BossManager* monster = object->GetComponent<BossManager>()) {
        activeMonster.push_back(monster);
      } else {
        sf::Log::Warning("EnemyController: bossList[" + std::to_string(n) + "] (\"" +
                         object->name + "\") has no large monster on it");
      }
    }
  }
  // Remembered apart from the list, because activeMonster is empty again once the monster dies and
  // DeadControl still has to know what kind of wave this was.
  _largeWave = !activeMonster.empty();
  if (_largeWave && (smallBossCount > 0 || bigBossCount > 0)) {
    sf::Log::Warning("EnemyController: a level with a large monster has " +
                     std::to_string(smallBossCount) + " junior and " +
                     std::to_string(bigBossCount) +
                     " big bosses too; they never start, and the level ends with the monster");
  }

  // Junior bosses.
  if (smallBossCount > 0 && smallBossPref == nullptr) {
    sf::Log::Warning("EnemyController: " + std::to_string(smallBossCount) +
                     " junior bosses but no smallBossPref");
  }
  for (int k = 0; k < smallBossCount && smallBossPref != nullptr; ++k) {
    sf::SceneObject* object = smallBossPref->Instantiate(&transform());
    if (object == nullptr) break;
    JuniorBoss* boss = object->GetComponent<JuniorBoss>();
    if (boss == nullptr) {
      sf::Log::Warning("EnemyController: smallBossPref has no JuniorBoss on its root");
      object->SetActive(false);
      break;
    }
    smallBossList.push_back(boss);
    // _inverse is the side of the next boss and flips with each one. It begins at 1, so the first
    // junior boss goes to negative x and the second to positive x, while the colour rule below
    // looks at the value from before the flip.
    const float old = _inverse;
    _inverse = -_inverse;
    if (k == 0) {
      if (old == 1 || level == 0) {
        boss->aliveMaterial = redMat;
        boss->myColor = 0;
      } else {
        RandomColor(*boss, 0);
      }
    } else if (k >= 2) {
      // The second boss (k of 1) gets no colour here and keeps its template's. From the third on
      // the colour is drawn, and a template whose own colour is red leaves red out of the draw.
      RandomColor(*boss, boss->myColor == 0 ? 1 : 0);
    }
    // Listed colours override the ones chosen above, for the first two bosses at most: a list of
    // one entry clears the flag after boss 0, a longer one after boss 1.
    if (firstOneHaveColor) {
      if (static_cast<size_t>(k) < firstOnesColorIndex.size()) {
        SetColor(*boss, firstOnesColorIndex[static_cast<size_t>(k)]);
      } else {
        sf::Log::Warning("EnemyController: firstOneHaveColor is set but firstOnesColorIndex has "
                         "no entry " + std::to_string(k));
      }
      if (k != 0 || firstOnesColorIndex.size() == 1) firstOneHaveColor = false;
    }
    // Zero puts the boss on the centre line, and flipping zero keeps it zero, so all later junior
    // bosses of such a wave are centred too.
    if (level == 0 || activeMonster.size() == 1) _inverse = 0;
    const float r = engine().random.Range(0.25f, 1.5f);
    // The first three stand at z 0, -1 and -2; any further ones get a random depth between -1.5
    // and -2.
    const float z = k <= 2 ? -static_cast<float>(k) : -engine().random.Range(1.5f, 2.0f);
    const glm::vec3 place(_inverse * r, kStartY, z);
    object->transform().SetLocalPosition(place);
    // StartBoss puts the boss back at startPos, so the place has to be stored here as well as set
    // on the transform. The object then stays inactive until its turn.
    boss->startPos = place;
    object->SetActive(false);
  }

  // Big bosses.
  if (bigBossCount > 0 && bigBossPref == nullptr) {
    sf::Log::Warning("EnemyController: " + std::to_string(bigBossCount) +
                     " big bosses but no bigBossPref");
  }
  for (int j = 0; j < bigBossCount && bigBossPref != nullptr; ++j) {
    sf::SceneObject* object = bigBossPref->Instantiate(&transform());
    if (object == nullptr) break;
    BigBoss* boss = object->GetComponent<BigBoss>();
    if (boss == nullptr) {
      sf::Log::Warning("EnemyController: bigBossPref has no BigBoss on its root");
      object->SetActive(false);
      break;
    }
    bigBossList.push_back(boss);
    // Reads the side left by the previous boss, before the draw below replaces it. Outside level
    // 0, a wave without junior bosses still has _inverse at 1, so its first big boss is blue;
    // after a single junior boss it is -1 and the big boss is red.
    const bool blue = level != 0 && _inverse != -1;
    boss->aliveMaterial = blue ? blueMat : redMat;
    boss->isRed = !blue;
    _inverse = static_cast<float>(engine().random.Range(-1, 1));
    const int n = engine().random.Range(1, 3);
    // A lone big boss stands practically on the centre line: a side of -1 becomes an x of only
    // -0.001.
    const float x = bigBossCount > 1 ? _inverse : _inverse * 0.001f;
    const glm::vec3 place(x, kStartY, -static_cast<float>(n));
    object->transform().SetLocalPosition(place);
    boss->startPos = place;
    object->SetActive(false);
  }
}

void EnemyController::StartWave() {
  if (!activeMonster.empty()) return;  // the large monster is the whole wave
  const int smallCount = static_cast<int>(smallBossList.size());
  // Level 0 starts its first junior boss with its runners already on it; a level 0 without
  // junior bosses falls through to the rules below rather than starting nothing.
  if (level == 0 && smallBossIndex < smallCount) {
    if (JuniorBoss* boss = smallBossList[static_cast<size_t>(smallBossIndex)].Get()) {
      // The 0.0f literal picks the StartBoss(float, bool) overload, which sets the runners on the
      // boss instead of sending them in from the side.
      boss->StartBoss(0.0f, false);
    }
    return;
  }
  if (spawnBigBossFirst) {
    StartNextBig();
    return;
  }
  if (smallCount >= 1 && spawnOneBossFirst) {
    if (JuniorBoss* boss = smallBossList[static_cast<size_t>(smallBossIndex)].Get()) {
      glm::vec3 place = boss->transform().localPosition();
      place.x = 0;
      boss->transform().SetLocalPosition(place);
      // startPos has to change too, since StartBoss copies it back over the local position and
      // would undo the centring above.
      boss->startPos.x = 0;
      boss->StartBoss(false);
    }
    spawnOneBossFirst = false;
    return;
  }
  if (smallCount >= 2) {
    // Each call starts a different boss because StartBoss itself moves smallBossIndex on. With
    // five junior bosses, two start here and three remain for DeadControl.
    StartNextSmall();
    StartNextSmall();
    return;
  }
  if (smallCount == 1) {
    StartNextSmall();
    return;
  }
  // Big bosses only, without spawnBigBossFirst: no rule above starts anything, and the level
  // could never end. Start them the way that flag would.
  if (!bigBossList.empty()) {
    sf::Log::Warning("EnemyController: a wave of big bosses only should set spawnBigBossFirst; "
                     "starting the first big boss");
    StartNextBig();
    return;
  }
  sf::Log::Warning("EnemyController: the wave has no monster to start; the level cannot be won");
}

void EnemyController::StartNextSmall() {
  if (smallBossIndex < 0 || smallBossIndex >= static_cast<int>(smallBossList.size())) return;
  if (JuniorBoss* boss = smallBossList[static_cast<size_t>(smallBossIndex)].Get()) {
    // The index is not touched here: JuniorBoss::StartBoss adds one to it, and adding one here as
    // well would skip a boss.
    boss->StartBoss(false);
  } else {
    ++smallBossIndex;  // a boss that is gone counts as started, so the next one can start
  }
}

void EnemyController::StartNextBig() {
  if (bigBossIndex < 0 || bigBossIndex >= static_cast<int>(bigBossList.size())) return;
  if (BigBoss* boss = bigBossList[static_cast<size_t>(bigBossIndex)].Get()) {
    boss->StartBoss(false);
  } else {
    ++bigBossIndex;
  }
}

// Counts bosses not yet started, not bosses still alive: with five built and the index at 2 it
// gives 3, even while the first two are fighting.
int EnemyController::SmallLeft() const {
  return static_cast<int>(smallBossList.size()) - smallBossIndex;
}
int EnemyController::BigLeft() const { return static_cast<int>(bigBossList.size()) - bigBossIndex; }

void EnemyController::RandomColor(JuniorBoss& boss, int lowerBound) {
  int c = engine().random.Range(lowerBound, kColorCount);
  // In environments 1 and 2 colour 2 is never drawn; colour 3 takes its share of the draws as well
  // as its own.
  if ((_envIndex == 1 || _envIndex == 2) && c == 2) c = 3;
  SetColor(boss, c);
}

void EnemyController::SetColor(JuniorBoss& boss, int color) {
  const GameManager* manager = GameManager::instance.Get();
  if (manager == nullptr || color < 0 ||
      static_cast<size_t>(color) >= manager->monsterMaterials.size()) {
    sf::Log::Warning("EnemyController: no monster material " + std::to_string(color) +
                     " in GameManager.monsterMaterials; the junior boss keeps its own");
  } else {
    boss.aliveMaterial = manager->monsterMaterials[static_cast<size_t>(color)];
  }
  // Set even when no material was found, so myColor can name a colour that the boss does not show.
  boss.myColor = color;
}

void EnemyController::StartMoving(bool m) {
  // Once the level is ending the flag is frozen, so a late call cannot set the wave advancing
  // again.
  if (!_isGameEnding) _move = m;
}

void EnemyController::ChangeVerticalDirection(bool forward) {
  // Forward means a negative verticalSpeed and backward a positive one. The sign flips only when
  // it is wrong, so repeating a call with the same direction changes nothing.
  if (forward ? verticalSpeed > 0 : verticalSpeed < 0) verticalSpeed = -verticalSpeed;
}

void EnemyController::DeadControl(bool small, bool big) {
  // The counts are taken again wherever they are used: each start moves an index, and a rule
  // that starts two bosses must not read past the list when only one is left.
  if (small) {
    ChangeVerticalDirection(false);
    ++_smallDeadCount;
    // With five junior bosses, two are started at first; the first death finds three left and
    // starts two, the second finds one left and starts it.
    if (SmallLeft() >= 2) {
      StartNextSmall();
      StartNextSmall();
    } else if (SmallLeft() == 1) {
      // The first big boss waits until all junior bosses are dead, not merely started, hence the
      // test of the death count beside BigLeft.
      StartNextSmall();
    } else if (BigLeft() >= 1 && _smallDeadCount == static_cast<int>(smallBossList.size())) {
      StartNextBig();
    }
  } else if (big) {
    ChangeVerticalDirection(false);
    ++_bigDeadCount;
    if (BigLeft() >= 1) StartNextBig();
  } else {
    // The monster that died leaves the wave, not whichever is first: a large monster that content
    // left standing outside the wave can be shot down too, and must not take the wave's own
    // monster out of play (and win the level) with it.
    std::erase_if(activeMonster, [](const sf::Ref<BossManager>& monster) {
      // The large monster must therefore have isDead set before it reports its death; otherwise it
      // stays in the list and the win below is not declared.
      const BossManager* live = monster.Get();
      return live == nullptr || live->isDead;
    });
  }
  // Runs on the first death only, since the flag is cleared at once. It comes on top of the branch
  // above, so the death of the first big boss can start another big boss and up to two junior ones
  // together.
  if (spawnBigBossFirst) {
    spawnBigBossFirst = false;
    ChangeVerticalDirection(false);
    // The junior bosses follow the first big boss's death, two at a time while two wait.
    if (SmallLeft() >= 2) {
      StartNextSmall();
      StartNextSmall();
    } else if (SmallLeft() == 1) {
      StartNextSmall();
    }
  }
  // With a large monster the wave is that monster alone: junior and big bosses of such a level
  // never start, and waiting for their deaths would keep the level from ever ending.
  const bool won =
      activeMonster.empty() &&
      (_largeWave || (_smallDeadCount >= static_cast<int>(smallBossList.size()) &&
                      _bigDeadCount >= static_cast<int>(bigBossList.size())));
  if (won) {
    SA::EndGame(true, 1, false, true);
    if (PlayerController* player = PlayerController::scr.Get()) player->StopFiring();
  }
}

void EnemyController::MoveEnemies() {
  if (!_move || _isGameEnding) return;
  const PlayerController* player = PlayerController::scr.Get();
  if (player == nullptr) return;
  const glm::vec3 target = player->transform().position();
  // A share of the remaining distance, so the approach slows as it nears: at 0.02 s a frame it is
  // 0.006, which moves a monster 100 units away by 0.6.
  const float f = sf::Math::Clamp01(engine().time.deltaTime() * kAdvanceRate);
  auto advance = [&](sf::Transform& monster) {
    const glm::vec3 p = monster.position();
    // Only z is pulled; x and y stay as they are. The catch test below measures the full distance,
    // so an offset to the side or in height delays the catch.
    LerpWorld(monster, glm::vec3(p.x, p.y, target.z), f);
    if (glm::distance(monster.position(), target) < kCatchDistance) CaughtReaction();
  };
  // Indexes, not iterators: the caught reaction ends the level but changes neither list.
  for (size_t i = 0; i < activeBigBossList.size(); ++i) {
    if (BigBoss* boss = activeBigBossList[i].Get()) advance(boss->transform());
  }
  for (size_t i = 0; i < activeMonster.size(); ++i) {
    if (BossManager* monster = activeMonster[i].Get()) advance(monster->transform());
  }
}

void EnemyController::CaughtReaction() {
  // Must come before EndGame, which sets _isGameEnding and so makes StartMoving ignore any later
  // call.
  StartMoving(false);
  EndGame();
  if (PlayerController* player = PlayerController::scr.Get()) player->_isDead = true;
}

void EnemyController::EndGame() {
  // The win path in DeadControl does not set this flag; it marks a loss only.
  if (_isGameEnding) return;
  if (PlayerController* player = PlayerController::scr.Get()) player->StopFiring();
  SA::EndGame(false, 1, false, true);
  _isGameEnding = true;
  _moveBackEnemies = true;
  StartRoutine(StopCar());
}

void EnemyController::MoveBackEnemies() {
  if (!_moveBackEnemies) return;
  // At 0.02 s a frame the share is 0.001, so a monster at local z -2 moves by about 0.048 towards
  // -50 in the first frame.
  const float f = sf::Math::Clamp01(engine().time.deltaTime() * kSlideBackRate);
  auto slide = [f](sf::Transform& monster) {
    const glm::vec3 q = monster.localPosition();
    LerpLocal(monster, glm::vec3(q.x, q.y, kSlideBackZ), f);
  };
  // Junior bosses are included here although MoveEnemies leaves them out: they advance by
  // themselves in JuniorBoss::OnUpdate.
  for (const sf::Ref<JuniorBoss>& entry : activeSmallBossList) {
    if (JuniorBoss* boss = entry.Get()) slide(boss->transform());
  }
  for (const sf::Ref<BigBoss>& entry : activeBigBossList) {
    if (BigBoss* boss = entry.Get()) slide(boss->transform());
  }
  for (const sf::Ref<BossManager>& entry : activeMonster) {
    if (BossManager* monster = entry.Get()) slide(monster->transform());
  }
}

sf::Routine EnemyController::StopCar() {
  float speed = kStopCarSpeed;
  float elps = 0;
  const float t = kStopCarSeconds;
  while (elps < t) {
    elps += engine().time.deltaTime();
    // The share grows with time and applies to the speed already reduced. Steps of 0.125 s give 3,
    // 1.5, 0.375 and 0; the last pass always has a share of 1, so the ground ends at exactly 0.
    speed = speed + (0 - speed) * sf::Math::Clamp01(elps / t);
    // Looked up again every frame, because the ground object may go away while the routine is
    // suspended.
    if (InfinityEnviorement* ground = InfinityEnviorement::scr.Get()) ground->moveSpeed = speed;
    co_await sf::NextFrame{};
  }
}

int EnemyController::CurrentStickmanCount() const {
  // The order large monster, junior boss, big boss must match CurrentStickmanPosition, or an index
  // taken from this count would point into another monster's list.
  if (const BossManager* monster = FirstLive(activeMonster)) {
    return static_cast<int>(monster->activeStickmanList.size());
  }
  if (const JuniorBoss* boss = FirstLive(activeSmallBossList)) {
    return static_cast<int>(boss->activeStickmanList.size());
  }
  if (const BigBoss* boss = FirstLive(activeBigBossList)) {
    return static_cast<int>(boss->activeStickmanList.size());
  }
  // -1 means there is no live monster at all, whereas 0 means one with no active stickmen.
  return -1;
}

glm::vec3 EnemyController::CurrentStickmanPosition(int index) const {
  auto at = [index](const auto& list) {
    // A bad index and a holder that is gone both give the origin, so the caller cannot tell either
    // from a stickman standing there.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return glm::vec3(0);
    const auto* holder = list[static_cast<size_t>(index)].Get();
    return holder != nullptr ? holder->transform().position() : glm::vec3(0);
  };
  if (const BossManager* monster = FirstLive(activeMonster)) return at(monster->activeStickmanList);
  if (const JuniorBoss* boss = FirstLive(activeSmallBossList)) return at(boss->activeStickmanList);
  if (const BigBoss* boss = FirstLive(activeBigBossList)) return at(boss->activeStickmanList);
  return glm::vec3(0);
}

}  // namespace stickfall
