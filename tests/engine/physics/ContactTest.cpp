#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sf::test {
namespace {

class Contacts : public ::testing::Test, public PhysicsFixture {};

TEST_F(Contacts, CapsulesComeToRestOnABox) {
  // A capsule dropped on a box settles at its resting height and sleeps, whichever way it lies
  // and whichever of the two was made first; one across a narrow beam rests on its middle.
  struct Case {
    int direction;
    glm::vec3 tilt;  // degrees
    float restY;     // of the capsule's centre
    bool groundFirst;
    float width = 10;  // of the box along x
  };
  const Case cases[] = {
      {0, {0, 0, 0}, 0.1f, true},   {2, {0, 30, 0}, 0.1f, true},  {0, {0, 0, 10}, 0.1f, false},
      {1, {0, 0, 0}, 0.5f, true},   {1, {0, 0, 0}, 0.5f, false}, {1, {0, 0, 20}, 0.1f, true},
      {1, {0, 0, 20}, 0.1f, false}, {0, {0, 0, 0}, 0.1f, true, 0.2f},
      {0, {0, 0, 0}, 0.1f, false, 0.2f},
  };
  // Each case on its own box, far from the others.
  auto makeGround = [&](size_t i) {
    auto* ground = With<BoxCollider>(Object("ground", {i * 20.0f, -0.5f, 0}));
    ground->size = {cases[i].width, 1, 10};
  };
  std::vector<Rigidbody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].groundFirst) makeGround(i);
    SceneObject* bone = Object("bone", {i * 20.0f, 1.5f, 0});
    bone->transform().SetRotation(glm::quat(glm::radians(cases[i].tilt)));
    auto* capsule = With<CapsuleCollider>(bone);
    capsule->radius = 0.1f;
    capsule->height = 1.0f;
    capsule->direction = cases[i].direction;
    bodies.push_back(With<Rigidbody>(bone));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (!cases[i].groundFirst) makeGround(i);
  }
  Frames(240);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_NEAR(bodies[i]->transform().position().y, cases[i].restY, 0.03f) << "case " << i;
    EXPECT_TRUE(bodies[i]->IsSleeping()) << "case " << i;
  }
}

}  // namespace
}  // namespace sf::test
