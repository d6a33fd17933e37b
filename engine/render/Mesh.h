#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace sf {

// Triangles in local space for the front end to draw. Triangles are wound so that
// cross(b - a, c - a) points out of the surface, the same way as the normals.
//
// A skinned mesh gives each vertex one bone (rigid skinning is all a stickman needs): the
// vertex follows bones[boneIndex] of its renderer, placed by that bone's bind pose, the matrix
// from the mesh's space into the bone's space at rest.
class Mesh {
 public:
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<uint32_t> indices;  // three per triangle
  std::vector<uint16_t> boneIndices;  // empty, or one per vertex
  std::vector<glm::mat4> bindPoses;

  // The local box around every vertex; kept up to date by the builders and Append.
  const Bounds& bounds() const { return _bounds; }
  void RecalculateBounds();
  size_t triangleCount() const { return indices.size() / 3; }
  bool skinned() const { return !boneIndices.empty(); }

  // Adds another mesh placed by `placement`; its vertices are given `bone` when this mesh is
  // skinned or bone is not negative.
  void Append(const Mesh& other, const glm::mat4& placement, int bone = -1);

  // Primitives centred on the origin; round ones stand along y.
  static Mesh Box(const glm::vec3& size = glm::vec3(1));
  static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
  // `height` is the whole length, caps included; shorter than 2 × radius makes a sphere.
  static Mesh Capsule(float radius = 0.5f, float height = 2, int segments = 24, int rings = 6);
  static Mesh Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
  // Its base disc at -height / 2, its tip at +height / 2.
  static Mesh Cone(float radius = 0.5f, float height = 1, int segments = 24);
  // Lies in the xz plane facing +y.
  static Mesh Plane(float width = 10, float depth = 10);

  // A stickman standing on the origin, `height` tall, facing +z, built of a sphere and
  // capsules and skinned to six bones in the order of StickmanBone.
  enum StickmanBone { kHead, kTorso, kLeftArm, kRightArm, kLeftLeg, kRightLeg, kBoneCount };
  static Mesh Stickman(float height = 1.8f);

  // The same figure at rest, cut into the eleven bones a jointed body (a ragdoll) moves: hips,
  // spine, head, and two segments per limb, in the order of JointedBone. The torso splits at the
  // waist, the arms at the elbows, the legs at the knees; each bone's rest placement is the
  // joint it turns about. A rig whose bones stand elsewhere binds the mesh where they stand
  // (SkinnedMeshRenderer::BindToBones) and still shows this figure at rest.
  enum JointedBone {
    kHips, kSpine, kJointedHead, kLeftUpperArm, kLeftForearm, kRightUpperArm, kRightForearm,
    kLeftThigh, kLeftShin, kRightThigh, kRightShin, kJointedBoneCount
  };
  static Mesh JointedStickman(float height = 1.8f);

 private:
  Bounds _bounds;
};

}  // namespace sf
