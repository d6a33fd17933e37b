#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

class Particles : public ::testing::Test, public EngineFixture {
 protected:
  ParticleSystem* Make(int pool = 32) {
    auto* system = engine.CreateObject("hit")->AddComponent<ParticleSystem>();
    system->maxParticles = pool;
    system->OnEdited();  // content changed the pool size
    system->coneAngle = 0;
    system->startSpeed = 6;
    system->startLifetime = 0.5f;
    system->burstCount = 4;
    return system;
  }
};

TEST_F(Particles, PlayedAtAPlaceAndTurnedTheyLeaveAlongItsForward) {
  ParticleSystem* system = Make();
  system->transform().SetPosition({1, 2, 3});
  system->transform().SetEulerAngles({0, 90, 0});  // +z now points along +x
  system->Play();
  EXPECT_TRUE(system->isPlaying());
  EXPECT_EQ(system->playCount(), 1);
  ASSERT_EQ(system->particleCount(), 4);
  Frames(6);  // 0.1 s at 6 units per second
  for (const Particle& p : system->particles()) {
    EXPECT_NEAR(p.position.x, 1.6f, 1e-4f);
    EXPECT_NEAR(p.position.y, 2, 1e-4f);
    EXPECT_NEAR(p.position.z, 3, 1e-4f);
  }
  Frames(30);  // past the 0.5 s lifetime, and the 1 s cycle emits no more
  Frames(30);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isPlaying());
}

TEST_F(Particles, ConeGravityAndColourOverLife) {
  ParticleSystem* system = Make();
  system->coneAngle = 30;
  system->burstCount = 20;
  system->gravityModifier = 1;
  system->startColor = {1, 0, 0, 1};
  system->endColor = {1, 1, 0, 0};
  system->endSizeFactor = 0;
  system->Play();
  for (const Particle& p : system->particles()) {
    const glm::vec3 direction = glm::normalize(p.velocity);
    EXPECT_GE(direction.z, std::cos(glm::radians(30.0f)) - 1e-5f);  // inside the cone
  }
  const float vy = system->particles()[0].velocity.y;
  Frames(15);  // half of the lifetime
  const Particle& p = system->particles()[0];
  EXPECT_NEAR(p.velocity.y - vy, -ParticleSystem::kGravity * 0.25f, 1e-3f);
  EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(p.size, 0.1f, 1e-3f);
}

TEST_F(Particles, FullPoolDropsAndLogsOncePerPlay) {
  ParticleSystem* system = Make(5);
  LogCapture log;
  system->burstCount = 8;
  system->Play();
  EXPECT_EQ(system->particleCount(), 5);
  EXPECT_EQ(system->droppedCount(), 3);
  EXPECT_EQ(log.Count("ParticleSystem on 'hit': all 5 particles are alive; emission dropped"), 1u);
  system->Play();  // reused while playing: bursts again, still within the pool
  EXPECT_EQ(system->playCount(), 2);
  EXPECT_EQ(system->droppedCount(), 11);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(Particles, RateAndLoopingCycles) {
  ParticleSystem* system = Make(200);
  system->burstCount = 1;
  system->emissionRate = 30;
  system->duration = 0.5f;
  system->startLifetime = 10;
  system->looping = true;
  system->Play();
  Frames(60);  // 1 s: two cycles' bursts (at 0 and 0.5 s; the one due at 1 s too) + 30 by rate
  EXPECT_EQ(system->particleCount(), 1 + 2 + 30);
  system->Stop();
  Frames(60);
  EXPECT_FALSE(system->isEmitting());
  EXPECT_EQ(system->particleCount(), 33);
  system->Stop(true);
  EXPECT_FALSE(system->isPlaying());

  system->looping = false;
  system->Play();
  Frames(60);  // one cycle of 0.5 s: its burst and 15 by rate
  EXPECT_EQ(system->particleCount(), 1 + 15);
}

TEST_F(Particles, LocalSpaceParticlesMoveWithTheObject) {
  ParticleSystem* system = Make();
  system->simulationSpace = ParticleSystem::SimulationSpace::Local;
  system->startSpeed = 0;
  system->Play();
  system->transform().SetPosition({0, 5, 0});
  Frames(1);
  const glm::vec3 world = system->WorldPosition(system->particles()[0]);
  EXPECT_NEAR(world.y, 5, 1e-5f);
}

}  // namespace
}  // namespace sf::test
