// The wave's pool of runners and ragdolls: what a level did to a copy is undone when its scene is
// unloaded, so the next level's wave takes copies that are exactly as made, in the same order.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/enemies/StickmanEnemy.h"
#include "game/enemies/StickmanRagdoll.h"
#include "game/enemies/WavePool.h"
#include "game/framework/GameContent.h"
#include "tests/support/Recorder.h"

namespace stickfall::test {
namespace {

std::string Text(const glm::vec3& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%a %a %a)", v.x, v.y, v.z);
  return text;
}
std::string Text(const glm::quat& q) {
  char text[128];
  std::snprintf(text, sizeof text, "(%a %a %a %a)", q.w, q.x, q.y, q.z);
  return text;
}

// Everything of a copy that play changes and a later level would see: placement (exact bits),
// active flags, each component's switch, bodies, colliders' slots, materials, the animator and
// the runner's own state. Two copies as made describe alike.
std::string Describe(const sf::SceneObject& object, int depth = 0) {
  std::string text(static_cast<size_t>(depth) * 2, ' ');
  const sf::Transform& placed = object.transform();
  text += object.name + (object.activeSelf() ? " on " : " off ") + Text(placed.localPosition()) +
          Text(placed.localRotation()) + Text(placed.localScale()) + "\n";
  for (const auto& component : object.components()) {
    text += std::string(static_cast<size_t>(depth) * 2 + 1, ' ') + typeid(*component).name() +
            (component->enabled() ? " enabled" : " disabled");
    if (const auto* body = dynamic_cast<const sf::Rigidbody*>(component.get())) {
      text += body->isKinematic ? " kinematic" : " dynamic";
    }
    if (const auto* collider = dynamic_cast<const sf::Collider*>(component.get())) {
      text += collider->world() != nullptr ? " slot" : " no-slot";
    }
    if (const auto* renderer = dynamic_cast<const sf::Renderer*>(component.get())) {
      const sf::Material* material = renderer->sharedMaterial();
      text += " material " + (material != nullptr ? material->name : std::string("none"));
    }
    if (auto* animator = dynamic_cast<sf::Animator*>(component.get())) {
      const sf::AnimatorState* state = animator->currentState();
      text += " state " + (state != nullptr ? state->name : std::string("none")) + " at " +
              std::to_string(animator->stateTime()) +
              (animator->GetBool("isDead") ? " isDead" : "");
    }
    if (const auto* runner = dynamic_cast<const StickmanEnemy*>(component.get())) {
      text += std::string(runner->isHit ? " hit" : "") + (runner->isBusy ? " busy" : "") +
              (runner->isDead() ? " dead" : "") + (runner->isMove() ? " moving" : "") +
              (runner->hopped() ? " hopped" : "") + (runner->target ? " target" : "");
    }
    text += "\n";
  }
  for (size_t i = 0; i < placed.childCount(); ++i) {
    text += Describe(placed.GetChild(i)->gameObject(), depth + 1);
  }
  return text;
}

// A level's scene that the test loads again to end the level, the shipped runner and ragdoll, and
// a pool of two of each over a ground box.
class WavePoolTest : public ::testing::Test, public sf::test::EngineFixture {
 protected:
  WavePoolTest() {
    RegisterGameContent();
    engine.time.SetFixedDeltaTime(0.02);
    engine.AddSystem(physics);
    engine.scenes.Register(1, "Level", [this](sf::Scene&) {
      auto* ground = engine.CreateObject("Ground")->AddComponent<sf::BoxCollider>();
      ground->size = {200, 1, 200};
      ground->transform().SetPosition({0, -0.5f, 0});
      platform = engine.CreateObject("Platform");
      platform->transform().SetPosition({0, 0, 3});
      holder = engine.CreateObject("Holder");
      holder->transform().SetPosition({0.5f, 1.2f, 2});
    });
    LoadLevel();
    StickmanRagdoll::explosionCentre = {};
    StickmanRagdoll::groundUnder = [](const glm::vec3&) { return platformPoint; };
    runner = engine.resources.Load<sf::ObjectTemplate>("Enemies/Runner");
    ragdoll = engine.resources.Load<sf::ObjectTemplate>("Enemies/Stickman Ragdoll");
    pool = &WavePool::Ensure(engine);
    pool->Fill(runner, 2);
    pool->Fill(ragdoll, 2);
  }
  ~WavePoolTest() override {
    StickmanRagdoll::explosionCentre = {};
    StickmanRagdoll::groundUnder = &GroundPlatformUnder;
    platformPoint = nullptr;
    engine.scenes.UnloadAll();
    engine.FlushDestroys();
    engine.RemoveSystem(physics);
  }

  // Ends the level as the game does between levels: its scene is loaded anew.
  void LoadLevel() {
    engine.scenes.LoadScene(1);
    engine.Step(kFrame);
    platformPoint = &platform->transform();
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  sf::PhysicsWorld physics;
  WavePool* pool = nullptr;
  sf::ObjectTemplate* runner = nullptr;
  sf::ObjectTemplate* ragdoll = nullptr;
  sf::SceneObject* platform = nullptr;
  sf::SceneObject* holder = nullptr;
  static inline sf::Transform* platformPoint = nullptr;
};

struct Use {
  const char* name;
  bool ragdoll;        // else a runner
  double seconds;      // of play before the level ends
  std::function<void(sf::SceneObject& copy, sf::SceneObject& holder)> play;
};

TEST_F(WavePoolTest, ACopyComesBackAsMadeWhateverTheLevelDidToIt) {
  const auto release = [](bool explode) {
    return [explode](sf::SceneObject& copy, sf::SceneObject& holder) {
      copy.transform().SetLocalScale(glm::vec3(0.4f));
      copy.transform().SetParent(&holder.transform(), true);
      if (explode) StickmanRagdoll::explosionCentre = &holder;
      copy.GetComponent<StickmanRagdoll>()->Active(explode);
    };
  };
  const auto send = [](bool dead) {
    return [dead](sf::SceneObject& copy, sf::SceneObject& holder) {
      auto* running = copy.GetComponent<StickmanEnemy>();
      copy.transform().SetParent(&holder.transform(), false);
      copy.transform().SetPosition({6, 0, 4});
      copy.SetActive(true);
      running->GetMoveData(&holder.transform());
      if (dead) running->Dead();
    };
  };
  // A raised beach point just ahead on the runner's way, left with the level.
  const auto overAHighPoint = [this, send](sf::SceneObject& copy, sf::SceneObject& holder) {
    sf::SceneObject* point = engine.CreateObject("High Point");
    point->tag = "BeachHighPoint";
    point->layer = sf::Layers::NameToLayer("Environment");
    point->transform().SetPosition({5, 0.2f, 3.6f});
    auto* box = point->AddComponent<sf::BoxCollider>();
    box->isTrigger = true;
    box->size = {1, 1, 1};
    send(false)(copy, holder);
  };
  const std::vector<Use> uses = {
      {"ragdoll still falling", true, 0.2, release(false)},
      {"ragdoll thrown by its boss's death", true, 0.3, release(true)},
      {"ragdoll grey, frozen and riding the ground", true, 3, release(false)},
      {"ragdoll switched off at its end", true, 10.5, release(false)},
      {"runner on its way", false, 0.5, send(false)},
      {"runner at the top of its hop", false, 0.3, overAHighPoint},
      {"runner shot and riding the ground", false, 1.5, send(true)},
  };
  for (const Use& use : uses) {
    SCOPED_TRACE(use.name);
    sf::ObjectTemplate* pref = use.ragdoll ? ragdoll : runner;
    sf::SceneObject* first = WavePool::Make(pref, nullptr);
    sf::SceneObject* unused = WavePool::Make(pref, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(unused, nullptr);
    ASSERT_NE(first, unused);
    const std::string asMade = Describe(*unused);
    ASSERT_EQ(Describe(*first), asMade);
    use.play(*first, *holder);
    Seconds(use.seconds);
    ASSERT_NE(Describe(*first), asMade) << "the play changed nothing to undo";
    LoadLevel();
    EXPECT_EQ(pool->lent(pref), 0u);
    EXPECT_EQ(&first->scene(), &engine.scenes.persistentScene()) << "it outlived the level";
    EXPECT_EQ(first->transform().parent(), &pool->transform());
    EXPECT_EQ(Describe(*first), asMade);
    if (!use.ragdoll) {
      // Every field of the runner's own that play changes, the hop's too.
      EXPECT_TRUE(first->GetComponent<StickmanEnemy>()->run() ==
                  unused->GetComponent<StickmanEnemy>()->run());
    }
    // The next level takes the same copies in the same order.
    EXPECT_EQ(WavePool::Make(pref, nullptr), first);
    EXPECT_EQ(WavePool::Make(pref, nullptr), unused);
    LoadLevel();
  }
  EXPECT_EQ(pool->grown(), 0u);
  EXPECT_EQ(pool->size(runner), 2u);
  EXPECT_EQ(pool->size(ragdoll), 2u);
}

TEST_F(WavePoolTest, ARunOutPoolMakesMoreAndKeepsThem) {
  std::vector<sf::SceneObject*> taken;
  for (int k = 0; k < 3; ++k) taken.push_back(WavePool::Make(runner, nullptr));
  EXPECT_EQ(pool->grown(), 1u);
  EXPECT_EQ(pool->size(runner), 3u);
  EXPECT_EQ(pool->lent(runner), 3u);
  LoadLevel();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(WavePool::Make(runner, nullptr), taken[k]) << k;
  EXPECT_EQ(pool->grown(), 1u) << "the third copy was kept";
}

}  // namespace
}  // namespace stickfall::test
