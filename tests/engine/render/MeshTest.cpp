/*
 * Checks generated meshes as plain data, then as drawn by renderers. The primitives are tested for
 * their bounds and for triangles that wind the same way their normals point. The renderer tests
 * place a mesh through an object's transform or through bones, and compare the result with
 * positions worked out by hand or by the body's own transform. Meshes are handed to renderers by
 * address, so each one is a local that stays in place while it is used.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MathUtil.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/Recorder.h"

namespace sf::test {
namespace {

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The expected bounds of one mesh; extents are half sizes, as in Bounds.
struct Shape {
  const char* name;
  Mesh mesh;
  glm::vec3 center, extents;
};

// A capsule's height includes its round ends, so a height of 2 gives a half height of 1. The short
// capsule asks for 0.2, less than its diameter of 1, and comes out as a sphere of radius 0.5. Both
// stickmen stand on y = 0, which puts their centre at half of 1.8.
std::vector<Shape> Shapes() {
  return {{"box", Mesh::Box({1, 2, 3}), {0, 0, 0}, {0.5f, 1, 1.5f}},
          {"sphere", Mesh::Sphere(0.5f), {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
          {"capsule", Mesh::Capsule(0.5f, 2), {0, 0, 0}, {0.5f, 1, 0.5f}},
          {"short capsule", Mesh::Capsule(0.5f, 0.2f), {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
          {"cylinder", Mesh::Cylinder(0.5f, 2), {0, 0, 0}, {0.5f, 1, 0.5f}},
          {"cone", Mesh::Cone(0.5f, 2, 4), {0, 0, 0}, {0.5f, 1, 0.5f}},
          {"plane", Mesh::Plane(10, 4), {0, 0, 0}, {5, 0, 2}},
          {"stickman", Mesh::Stickman(1.8f), {0, 0.9f, 0}, {0.18f, 0.9f, 0.2f}},
          {"jointed stickman", Mesh::JointedStickman(1.8f), {0, 0.9f, 0}, {0.18f, 0.9f, 0.2f}}};
}

TEST(Meshes, PrimitiveBoundsAndOutwardWinding) {
  for (const Shape& shape : Shapes()) {
    const Mesh& mesh = shape.mesh;
    ExpectVec(mesh.bounds().center, shape.center, shape.name);
    if (std::string(shape.name).find("stickman") == std::string::npos) {  // width: the arms' reach
      ExpectVec(mesh.bounds().extents, shape.extents, shape.name);
    } else {
      // Only the full height is compared for the stickmen; the x and z extents in their rows are
      // not used.
      EXPECT_NEAR(mesh.bounds().size().y, 1.8f, 1e-4f);
    }
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << shape.name;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << shape.name;
    int faced = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      ASSERT_LT(mesh.indices[t + 2], mesh.positions.size()) << shape.name;
      const glm::vec3 a = mesh.positions[mesh.indices[t]];
      const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
      const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
      // The cross product points to the side from which a, b, c run counterclockwise, and its
      // length is twice the triangle's area. A triangle collapsed to a line or a point has no
      // direction to test.
      const glm::vec3 face = glm::cross(b - a, c - a);
      if (glm::length(face) < 1e-9f) continue;  // the poles of round shapes
      // Only the sign of the dot product matters, so the sum of the corner normals needs no
      // normalizing.
      const glm::vec3 normal = mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] +
                               mesh.normals[mesh.indices[t + 2]];
      EXPECT_GT(glm::dot(face, normal), 0) << shape.name << " triangle " << t / 3;
      ++faced;
    }
    // Without this count a mesh with no triangles, or only collapsed ones, would pass.
    EXPECT_GT(faced, 0) << shape.name;
  }
}

class Renderers : public ::testing::Test, public EngineFixture {};

TEST_F(Renderers, WorldBoundsFollowTheObject) {
  const Mesh box = Mesh::Box({1, 2, 4});
  SceneObject* object = engine.CreateObject("crate");
  object->AddComponent<MeshFilter>()->sharedMesh = &box;
  auto* renderer = object->AddComponent<MeshRenderer>();
  object->transform().SetPosition({10, 0, 0});
  // The half sizes (0.5, 1, 2) double to (1, 2, 4), and the quarter turn about y swaps x and z,
  // giving (4, 2, 1). The local bounds stay as the mesh has them.
  object->transform().SetLocalEulerAngles({0, 90, 0});
  object->transform().SetLocalScale(glm::vec3(2));
  ExpectVec(renderer->localBounds().extents, {0.5f, 1, 2}, "local");
  ExpectVec(renderer->bounds().center, {10, 0, 0}, "world centre");
  ExpectVec(renderer->bounds().extents, {4, 2, 1}, "world extents: turned, scaled");

  // With no mesh the renderer reports empty bounds rather than the last ones it had.
  object->GetComponent<MeshFilter>()->sharedMesh = nullptr;
  EXPECT_EQ(renderer->localBounds(), Bounds{});
}

TEST_F(Renderers, SkinnedStickmanFollowsItsBones) {
  const Mesh stickman = Mesh::Stickman(1.8f);
  // Each vertex follows exactly one bone, so one index per vertex is enough and no weights are
  // blended.
  ASSERT_EQ(stickman.boneIndices.size(), stickman.positions.size());
  ASSERT_EQ(stickman.bindPoses.size(), size_t(Mesh::kBoneCount));

  SceneObject* body = engine.CreateObject("stickman");
  body->transform().SetPosition({0, 0, 5});
  auto* skin = body->AddComponent<SkinnedMeshRenderer>();
  skin->sharedMesh = &stickman;
  // Bones at their rest joints, as children of the body.
  for (int bone = 0; bone < Mesh::kBoneCount; ++bone) {
    SceneObject* joint = engine.CreateObject("bone", &body->transform());
    // A bind pose takes mesh space into bone space. Its last column is the joint's position
    // negated, so negating it again gives the joint as seen from the body. With the joints placed
    // there, bone matrix and bind pose cancel out and leave only the body's transform.
    joint->transform().SetLocalPosition(-glm::vec3(stickman.bindPoses[bone][3]));
    skin->bones.push_back(joint);
  }
  // The bone list is now one short, yet SkinMatrices must still fill a matrix for each index that
  // a vertex can name.
  skin->bones.pop_back();  // the right leg is missing: it stays bound to the body

  std::vector<glm::mat4> skinning;
  skin->SkinMatrices(skinning);
  ASSERT_EQ(skinning.size(), size_t(Mesh::kBoneCount));
  for (size_t v = 0; v < stickman.positions.size(); v += 37) {
    const glm::vec4 rest(stickman.positions[v], 1);
    ExpectVec(glm::vec3(skinning[stickman.boneIndices[v]] * rest),
              body->transform().TransformPoint(stickman.positions[v]), "at rest");
  }

  // Lifting the head bone moves head vertices only.
  skin->bones[Mesh::kHead]->transform().Translate({0, 1, 0});
  // The matrices are a snapshot, so they have to be computed again after a bone moves.
  skin->SkinMatrices(skinning);
  for (size_t v = 0; v < stickman.positions.size(); v += 11) {
    // The joints are siblings under the body, so raising the head carries no other bone with it.
    // The difference from the body's own transform is therefore 1 for head vertices and 0 for the
    // rest.
    const float lift = stickman.boneIndices[v] == Mesh::kHead ? 1.0f : 0.0f;
    const glm::vec3 moved = glm::vec3(skinning[stickman.boneIndices[v]] *
                                      glm::vec4(stickman.positions[v], 1));
    EXPECT_NEAR(moved.y - body->transform().TransformPoint(stickman.positions[v]).y, lift, 1e-4f);
  }
}

TEST(Meshes, TheJointedStickmanIsTheStickmanCutAtItsJoints) {
  // The same figure: the same box, and every part of one lies inside the other's box.
  const Mesh whole = Mesh::Stickman(1.8f);
  const Mesh jointed = Mesh::JointedStickman(1.8f);
  ExpectVec(jointed.bounds().center, whole.bounds().center, "centre");
  ExpectVec(jointed.bounds().extents, whole.bounds().extents, "extents");
  ASSERT_EQ(jointed.boneIndices.size(), jointed.positions.size());
  ASSERT_EQ(jointed.bindPoses.size(), size_t(Mesh::kJointedBoneCount));
  // Each bone holds one part, on its own side of the figure and on its side of its joint.
  const struct {
    int bone;
    float x;          // the side: -1 left, 1 right, 0 the middle
    float low, high;  // heights its vertices span
  } parts[] = {{Mesh::kHips, 0, 0.77f, 1.07f},         {Mesh::kSpine, 0, 0.98f, 1.42f},
               {Mesh::kJointedHead, 0, 1.4f, 1.8f},    {Mesh::kLeftUpperArm, -1, 1.06f, 1.38f},
               {Mesh::kLeftForearm, -1, 0.77f, 1.09f}, {Mesh::kRightUpperArm, 1, 1.06f, 1.38f},
               {Mesh::kRightForearm, 1, 0.77f, 1.09f}, {Mesh::kLeftThigh, -1, 0.38f, 0.82f},
               {Mesh::kLeftShin, -1, 0, 0.42f},        {Mesh::kRightThigh, 1, 0.38f, 0.82f},
               {Mesh::kRightShin, 1, 0, 0.42f}};
  for (const auto& part : parts) {
    int count = 0;
    for (size_t v = 0; v < jointed.positions.size(); ++v) {
      if (jointed.boneIndices[v] != part.bone) continue;
      const glm::vec3 p = jointed.positions[v];
      ++count;
      EXPECT_GE(p.y, part.low - 1e-3f) << "bone " << part.bone;
      EXPECT_LE(p.y, part.high + 1e-3f) << "bone " << part.bone;
      if (part.x != 0) {
        // The product is positive only when the vertex lies on the named side; one exactly on the
        // middle plane fails.
        EXPECT_GT(p.x * part.x, 0) << "bone " << part.bone;
      }
    }
    // A bone that no vertex names would otherwise pass with nothing checked.
    EXPECT_GT(count, 0) << "bone " << part.bone;
  }
}

}  // namespace
}  // namespace sf::test
