#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/BigBoss.h"
#include "game/enemies/BodyPartJunior.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/JuniorBoss.h"
#include "game/enemies/JuniorStickmanHolder.h"
#include "game/enemies/StickmanEnemy.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/framework/GameContent.h"
#include "game/framework/SA.h"
#include "game/merge/MoneyManager.h"
#include "game/shooting/PlayerController.h"
#include "tests/support/GameFixture.h"

namespace stickfall::test {

// The shipped bosses over a ground box, with a money manager that counts coins, and a wave and
// an avatar that exist only as the objects the bosses reach through their static fields (never
// switched on, so their own steps do not run): the bosses are tested alone.
class Bosses : public ::testing::Test, public GameFixture {
 protected:
  Bosses() {
    RegisterGameContent();
    engine.time.SetFixedDeltaTime(0.02);
    engine.AddSystem(physics);
    auto* ground = engine.CreateObject("Ground")->AddComponent<sf::BoxCollider>();
    ground->size = {200, 1, 200};
    ground->transform().SetPosition({0, -0.5f, 0});
    engine.CreateObject("Money")->AddComponent<MoneyManager>();
    wave = Inactive("Wave")->AddComponent<EnemyController>();
    wave->level = 2;
    EnemyController::scr = wave;
    player = Inactive("Player")->AddComponent<PlayerController>();
    player->transform().SetPosition({0, 0, -40});
    PlayerController::scr = player;
    StickmanRagdoll::explosionCentre = {};
    StickmanRagdoll::groundUnder = nullptr;
    SA::SaveData.coins = 0;
  }
  ~Bosses() override {
    StickmanRagdoll::groundUnder = &GroundPlatformUnder;
    EnemyController::scr = nullptr;
    PlayerController::scr = nullptr;
    SA::SetIsGame(false);
    engine.RemoveSystem(physics);
  }

  // A copy of a shipped boss template standing at `at`, inactive as the wave leaves it.
  template <class Boss>
  Boss* Make(const std::string& path, const glm::vec3& at) {
    auto* made = engine.resources.Load<sf::ObjectTemplate>(path);
    EXPECT_NE(made, nullptr) << path;
    sf::SceneObject* copy = made->Instantiate();
    Boss* boss = copy->GetComponent<Boss>();
    boss->startPos = at;
    copy->SetActive(false);
    return boss;
  }
  JuniorBoss* Junior(const glm::vec3& at = {0, 0, 20}) {
    return Make<JuniorBoss>("Enemies/Junior Boss", at);
  }
  BigBoss* Big(const glm::vec3& at = {0, 0, 20}) { return Make<BigBoss>("Enemies/Big Boss", at); }

  // A junior boss started as on the first level: its runners stand on it, and the catch volume
  // hands a holder to one of them each physics step.
  void StartFilled(JuniorBoss& boss) {
    wave->level = 0;
    boss.StartBoss(0.0f, false);
    Seconds(1);
    ASSERT_EQ(boss.activeStickmanList.size(), boss.stickmanHolders.size());
  }
  // A big boss has no such start: its runners come from the sides and glide onto it.
  void StartFilled(BigBoss& boss) {
    boss.StartBoss(false);
    Seconds(15);
    ASSERT_EQ(boss.activeStickmanList.size(), boss.stickmanHolders.size());
  }

  // The live holders of the part named `part` ("Left Leg").
  template <class Boss>
  static std::vector<JuniorStickmanHolder*> Live(Boss& boss, const std::string& part) {
    std::vector<JuniorStickmanHolder*> found;
    for (const auto& holder : boss.activeStickmanList) {
      if (holder->transform().parent()->gameObject().name == part && !holder->isDead()) {
        found.push_back(holder.Get());
      }
    }
    return found;
  }
  // Shoots `count` stickmen of a part, as projectiles do.
  template <class Boss>
  static void Shoot(Boss& boss, const std::string& part, int count) {
    std::vector<JuniorStickmanHolder*> live = Live(boss, part);
    ASSERT_GE(static_cast<int>(live.size()), count) << part;
    for (int i = 0; i < count; ++i) live[i]->Dead(true, false);
  }
  template <class Boss>
  static BodyPartJunior* Part(Boss& boss, const std::string& name) {
    sf::Transform* child = boss.transform().Find(name);
    return child != nullptr ? child->gameObject().template GetComponent<BodyPartJunior>() : nullptr;
  }

  sf::PhysicsWorld physics;
  EnemyController* wave = nullptr;
  PlayerController* player = nullptr;
};

}  // namespace stickfall::test
