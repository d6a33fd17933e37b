// The wave's components as content files name them.
#include "engine/assets/ContentTypes.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflect.h"
#include "engine/render/Material.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyManager.h"

namespace sf {

template <>
struct EnumNames<stickfall::EnemyController::Monster> {
  using M = stickfall::EnemyController::Monster;
  // WavePool::LevelNeeds compares the raw text of bigBossType with "spider", "huggy" and
  // "godzilla", so a spelling changed here must change there too, or the pool counts no ragdolls
  // for that monster.
  static constexpr std::pair<const char*, M> values[] = {
      {"spider", M::spider}, {"huggy", M::huggy}, {"godzilla", M::godzilla}, {"empty", M::empty}};
};

template <>
void Reflect<stickfall::EnemyController>(Reflector<stickfall::EnemyController>& r) {
  using E = stickfall::EnemyController;
  // LevelNeeds also reads this key, the boss prefab and count keys and bossList straight from the
  // level's JSON; a key renamed only here reads there as absent, which gives "empty", no template,
  // 0 or an empty list.
  r.Field("bigBossType", &E::bigBossType);
  r.Field("bigBossPref", &E::bigBossPref);
  r.Field("bigBossCount", &E::bigBossCount).Range(0, E::kMaxBossCount);
  r.Field("smallBossPref", &E::smallBossPref);
  r.Field("smallBossCount", &E::smallBossCount).Range(0, E::kMaxBossCount);
  r.Field("positionBounds", &E::positionBounds);
  r.Field("horizontalSpeed", &E::horizontalSpeed);
  r.Field("verticalSpeed", &E::verticalSpeed);
  r.Field("redMat", &E::redMat);
  r.Field("blueMat", &E::blueMat);
  r.Field("moveClamp", &E::moveClamp);
  // Order matters to LevelNeeds: entry 0 is the spider, 1 the huggy, 2 the godzilla. Only the last
  // name of an entry's path is matched, so "Wave/Spider" finds the wave's child "Spider".
  r.Field("bossList", &E::bossList);
  r.Field("firstOneHaveColor", &E::firstOneHaveColor);
  r.Field("firstOnesColorIndex", &E::firstOnesColorIndex).HideUnless("firstOneHaveColor");
  r.Field("spawnBigBossFirst", &E::spawnBigBossFirst);
  r.Field("spawnOneBossFirst", &E::spawnOneBossFirst);
  r.Method("BossActiveSetting", &E::BossActiveSetting);
  r.Method("EndGame", &E::EndGame);
  r.Method("StartMoving", &E::StartMoving);
}

template <>
void Reflect<stickfall::EnemyManager>(Reflector<stickfall::EnemyManager>& r) {
  using M = stickfall::EnemyManager;
  r.Field("bossController", &M::bossController);
  r.Field("enemyPref", &M::enemyPref);
  r.Field("spawnTime", &M::spawnTime).Range(0.1f, 3600);
}

}  // namespace sf

namespace stickfall {

void RegisterEnemyContentChecks();

void RegisterWaveContent() {
  using sf::ContentTypes;
  // LevelNeeds finds the wave in a level file by this same type string.
  ContentTypes::RegisterComponent<EnemyController>("EnemyController");
  ContentTypes::RegisterComponent<EnemyManager>("EnemyManager");
  RegisterEnemyContentChecks();
}

}  // namespace stickfall
