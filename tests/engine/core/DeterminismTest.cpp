#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace sf::test {
namespace {

// Wanders with the game's random generator, on frames and on timed routines.
class Wanderer : public Component {
 public:
  void OnStart() override { StartRoutine(Turn()); }
  void OnUpdate() override {
    transform().Translate(glm::vec3(0, 0, speed * engine().time.deltaTime()));
  }

 private:
  Routine Turn() {
    for (;;) {
      co_await WaitSeconds{engine().random.Range(0.1f, 0.5f)};
      transform().Rotate({0, engine().random.Range(-90.0f, 90.0f), 0});
      speed = static_cast<float>(engine().random.Range(1, 4));
    }
  }
  float speed = 1;
};

uint64_t RunAndHash(uint64_t seed) {
  Engine engine;
  engine.random.Seed(seed);
  for (int i = 0; i < 50; ++i) engine.CreateObject("wanderer")->AddComponent<Wanderer>();
  for (int frame = 0; frame < 600; ++frame) engine.Step(1.0 / 60.0);
  uint64_t hash = 1469598103934665603ULL;  // FNV-1a over every position's bytes
  for (const auto& object : engine.objects()) {
    const glm::vec3 position = object->transform().position();
    unsigned char bytes[sizeof(position)];
    std::memcpy(bytes, &position, sizeof(position));
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ULL;
  }
  return hash;
}

TEST(Determinism, SameSeedSameWorldOtherSeedOtherWorld) {
  const uint64_t first = RunAndHash(7);
  EXPECT_EQ(first, RunAndHash(7));
  EXPECT_NE(first, RunAndHash(8));
}

// The same world as every earlier build made: a change to the frame order, the routine timing,
// the random generator or the transform math shows up here first. Update the number only for a
// change that is meant to alter play.
TEST(Determinism, SeedSevenGivesThePinnedWorld) {
  EXPECT_EQ(RunAndHash(7), 14491240549550371785ULL);
}

}  // namespace
}  // namespace sf::test
