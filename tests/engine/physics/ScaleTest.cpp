#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sf::test {
namespace {

class Scaling : public ::testing::Test, public PhysicsFixture {
 public:
  enum class Kind { Box, Sphere, Capsule };
  enum class Held { Dynamic, Kinematic, Static };  // Static: a collider without a body
  static const char* Name(Kind kind) {
    return kind == Kind::Box ? "box" : kind == Kind::Sphere ? "sphere" : "capsule";
  }
  // One collider, 0.5 across (the capsule 1 tall), with a body unless static.
  SceneObject* Piece(Kind kind, glm::vec3 position, Held held) {
    SceneObject* object = Object(Name(kind), position);
    if (kind == Kind::Box) With<BoxCollider>(object)->size = glm::vec3(0.5f);
    if (kind == Kind::Sphere) With<SphereCollider>(object)->radius = 0.25f;
    if (kind == Kind::Capsule) {
      auto* capsule = With<CapsuleCollider>(object);
      capsule->radius = 0.25f;
      capsule->height = 1.0f;
    }
    if (held != Held::Static) With<Rigidbody>(object);
    return object;
  }
  void Ground() { With<BoxCollider>(Object("ground", {0, -0.5f, 0}))->size = {60, 1, 60}; }
  static bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  }
};

// A piece shrunk to nothing over its last frames, as a vanishing corpse is: its shape is rebuilt
// for every new scale while the simulation may still hold the old one, and a body nearly without
// size turns with nearly no effort. Nothing may crash, sink, spin up or fly off; a negative
// scale mirrors the piece and keeps its size; grown back, each piece is whole again.
TEST_F(Scaling, APieceShrunkFrameByFrameToNothingOrBelowStaysSound) {
  Ground();
  const struct {
    Kind kind;
    float last;  // the scale it ends at
    Held held;   // while it shrinks
  } cases[] = {
      {Kind::Box, 1e-6f, Held::Kinematic},   {Kind::Box, 1e-6f, Held::Dynamic},
      {Kind::Box, 0, Held::Kinematic},       {Kind::Box, -0.5f, Held::Dynamic},
      {Kind::Box, 0, Held::Static},          {Kind::Sphere, 1e-6f, Held::Dynamic},
      {Kind::Sphere, 0, Held::Dynamic},      {Kind::Sphere, -0.5f, Held::Kinematic},
      {Kind::Sphere, 1e-6f, Held::Static},   {Kind::Capsule, 1e-6f, Held::Kinematic},
      {Kind::Capsule, 1e-6f, Held::Dynamic}, {Kind::Capsule, 0, Held::Dynamic},
      {Kind::Capsule, -0.5f, Held::Dynamic}, {Kind::Capsule, -0.5f, Held::Static},
  };
  const size_t count = std::size(cases);
  std::vector<SceneObject*> pieces;
  for (size_t i = 0; i < count; ++i) {
    const float rest = cases[i].kind == Kind::Capsule ? 0.5f : 0.25f;
    const float y = cases[i].held == Held::Static ? rest : 1.0f;
    pieces.push_back(Piece(cases[i].kind, {static_cast<float>(i) * 2 - 15, y, 0}, cases[i].held));
  }
  auto body = [&](size_t i) { return pieces[i]->GetComponent<Rigidbody>(); };
  auto label = [&](size_t i) {
    const char* held[] = {"dynamic", "kinematic", "static"};
    return std::string(Name(cases[i].kind)) + " at " + std::to_string(cases[i].last) + ", " +
           held[static_cast<int>(cases[i].held)];
  };
  Frames(60);  // fallen and resting
  for (size_t i = 0; i < count; ++i) {
    if (body(i) != nullptr) body(i)->isKinematic = cases[i].held == Held::Kinematic;
  }
  constexpr int kShrinkFrames = 15;
  for (int f = 1; f <= kShrinkFrames; ++f) {
    for (size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(f) / kShrinkFrames;
      pieces[i]->transform().SetLocalScale(glm::vec3(1 + (cases[i].last - 1) * t));
    }
    Frames(1);
    Overlap({0, 0, 0}, 30);  // queries in between see every rebuilt shape
  }
  Frames(30);  // held at the last scale
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3 at = pieces[i]->transform().position();
    ASSERT_TRUE(Finite(at)) << label(i);
    EXPECT_NEAR(at.x, static_cast<float>(i) * 2 - 15, 0.3f) << label(i);
    EXPECT_GT(at.y, -0.1f) << label(i);
    EXPECT_LT(at.y, 0.6f) << label(i);
    if (body(i) != nullptr) {
      EXPECT_LT(glm::length(body(i)->angularVelocity()), 20.0f) << label(i);
    }
    if (cases[i].last < 0) {
      EXPECT_EQ(Overlap(at, 0.01f), (std::vector<std::string>{Name(cases[i].kind)})) << label(i);
      if (cases[i].held == Held::Dynamic) {
        const float half = cases[i].kind == Kind::Capsule ? 0.25f : 0.125f;
        EXPECT_NEAR(at.y, half, 0.02f) << label(i) << ": rests on its mirrored size";
      }
    }
  }
  // Grown back and let go, each body falls back onto the ground and rests there; each static
  // piece is found where it stands.
  for (size_t i = 0; i < count; ++i) {
    pieces[i]->transform().SetLocalScale(glm::vec3(1));
    if (body(i) == nullptr) continue;
    pieces[i]->transform().SetPosition(pieces[i]->transform().position() + glm::vec3(0, 1, 0));
    body(i)->isKinematic = false;
    body(i)->WakeUp();
  }
  Frames(120);
  for (size_t i = 0; i < count; ++i) {
    const float rest = cases[i].kind == Kind::Capsule ? 0.5f : 0.25f;
    const glm::vec3 at = pieces[i]->transform().position();
    EXPECT_NEAR(at.y, rest, 0.02f) << label(i);
    EXPECT_EQ(RayName(at + glm::vec3(0, 2, 0), {0, -1, 0}), Name(cases[i].kind)) << label(i);
  }
}

}  // namespace
}  // namespace sf::test
