#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace sf {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A grid of (columns + 1) × (rows + 1) vertices from `point(u, v)`, u and v in 0..1, as
// quads of two triangles. `point` returns position and normal; the surface faces the side
// that cross(direction of u, direction of v) points to.
template <class PointFn>
void AddGrid(Mesh& mesh, int columns, int rows, PointFn point) {
  const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) {
      auto [position, normal] = point(float(column) / float(columns), float(row) / float(rows));
      mesh.positions.push_back(position);
      mesh.normals.push_back(normal);
    }
  }
  const uint32_t stride = static_cast<uint32_t>(columns) + 1;
  for (uint32_t row = 0; row < uint32_t(rows); ++row) {
    for (uint32_t column = 0; column < uint32_t(columns); ++column) {
      const uint32_t a = base + row * stride + column;
      const uint32_t b = a + 1;
      const uint32_t c = a + stride;
      const uint32_t d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
    }
  }
}

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// A point on a circle around y. The angle falls as u grows, so that with v going up the
// grid of a surface of revolution faces outwards.
glm::vec3 Around(float u, float radius, float y) {
  const float angle = -u * 2 * kPi;
  return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// The radius of a sphere's ring at a polar angle. cos(±90°) comes out a hair below 0 in
// floats, which would turn the triangles at the poles inside out.
float Ring(float polar) { return std::max(0.0f, std::cos(polar)); }

void AddDisc(Mesh& mesh, float radius, float y, float facing, int segments) {
  const uint32_t centre = static_cast<uint32_t>(mesh.positions.size());
  mesh.positions.push_back({0, y, 0});
  mesh.normals.push_back({0, facing, 0});
  for (int i = 0; i <= segments; ++i) {
    mesh.positions.push_back(Around(float(i) / float(segments), radius, y));
    mesh.normals.push_back({0, facing, 0});
  }
  for (uint32_t i = 0; i < uint32_t(segments); ++i) {
    const uint32_t a = centre + 1 + i;
    if (facing > 0) {
      mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
    } else {
      mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
    }
  }
}

}  // namespace

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    _bounds = {};
    return;
  }
  glm::vec3 low = positions.front();
  glm::vec3 high = positions.front();
  for (const glm::vec3& p : positions) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  _bounds = Bounds::FromMinMax(low, high);
}

void Mesh::Append(const Mesh& other, const glm::mat4& placement, int bone) {
  const uint32_t base = static_cast<uint32_t>(positions.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(placement * glm::vec4(other.positions[i], 1)));
    normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
  }
  for (uint32_t index : other.indices) indices.push_back(base + index);
  if (bone >= 0 || skinned()) {
    boneIndices.resize(base, 0);
    boneIndices.resize(positions.size(), static_cast<uint16_t>(std::max(bone, 0)));
  }
  RecalculateBounds();
}

Mesh Mesh::Box(const glm::vec3& size) {
  Mesh mesh;
  mesh.name = "Box";
  const glm::vec3 half = size * 0.5f;
  // Each face: its normal and two edge directions whose cross product is the normal.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  for (const auto& face : faces) {
    const glm::vec3 n = face[0], du = face[1], dv = face[2];
    AddGrid(mesh, 1, 1, [&](float u, float v) {
      return Vertex{(n + du * (u * 2 - 1) + dv * (v * 2 - 1)) * half, n};
    });
  }
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
  Mesh mesh;
  mesh.name = "Sphere";
  AddGrid(mesh, segments, rings, [&](float u, float v) {
    const float polar = (v - 0.5f) * kPi;  // -90° at the bottom, +90° at the top
    const glm::vec3 n = Around(u, Ring(polar), std::sin(polar));
    return Vertex{n * radius, n};
  });
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int rings) {
  Mesh mesh;
  mesh.name = "Capsule";
  const float half = std::max(height * 0.5f - radius, 0.0f);  // centre to cap centre
  auto cap = [&](float centre, float fromPolar, float toPolar) {
    AddGrid(mesh, segments, rings, [&](float u, float v) {
      const float polar = fromPolar + (toPolar - fromPolar) * v;
      const glm::vec3 n = Around(u, Ring(polar), std::sin(polar));
      return Vertex{n * radius + glm::vec3(0, centre, 0), n};
    });
  };
  cap(-half, -kPi / 2, 0);
  if (half > 0) {
    AddGrid(mesh, segments, 1, [&](float u, float v) {
      const glm::vec3 n = Around(u, 1, 0);
      return Vertex{n * radius + glm::vec3(0, -half + 2 * half * v, 0), n};
    });
  }
  cap(half, 0, kPi / 2);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
  Mesh mesh;
  mesh.name = "Cylinder";
  const float half = height * 0.5f;
  AddGrid(mesh, segments, 1, [&](float u, float v) {
    const glm::vec3 n = Around(u, 1, 0);
    return Vertex{n * radius + glm::vec3(0, -half + height * v, 0), n};
  });
  AddDisc(mesh, radius, half, 1, segments);
  AddDisc(mesh, radius, -half, -1, segments);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Cone(float radius, float height, int segments) {
  Mesh mesh;
  mesh.name = "Cone";
  const float half = height * 0.5f;
  // The side's normal leans up by the slope: (height, radius) across and up, normalised.
  const float across = height / std::sqrt(height * height + radius * radius);
  const float up = radius / std::sqrt(height * height + radius * radius);
  AddGrid(mesh, segments, 1, [&](float u, float v) {
    return Vertex{Around(u, radius * (1 - v), -half + height * v), Around(u, across, up)};
  });
  AddDisc(mesh, radius, -half, -1, segments);
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Plane(float width, float depth) {
  Mesh mesh;
  mesh.name = "Plane";
  AddGrid(mesh, 1, 1, [&](float u, float v) {
    return Vertex{{(v - 0.5f) * width, 0, (u - 0.5f) * depth}, {0, 1, 0}};
  });
  mesh.RecalculateBounds();
  return mesh;
}

Mesh Mesh::Stickman(float height) {
  // Proportions of a 1.8 tall figure, scaled to `height`: legs to 0.8, torso to 1.4, head
  // above. Each bone's rest placement is its joint (neck, hips, shoulders).
  const float k = height / 1.8f;
  const float limb = 0.06f * k;
  struct Part {
    StickmanBone bone;
    glm::vec3 joint;
    Mesh shape;
    glm::vec3 offset;  // shape centre from the joint
  };
  const Part parts[] = {
      {kHead, {0, 1.4f * k, 0}, Sphere(0.2f * k, 16, 8), {0, 0.2f * k, 0}},
      {kTorso, {0, 0.8f * k, 0}, Capsule(0.1f * k, 0.64f * k, 12, 3), {0, 0.3f * k, 0}},
      {kLeftArm, {-0.12f * k, 1.35f * k, 0}, Capsule(limb, 0.6f * k, 8, 2), {0, -0.27f * k, 0}},
      {kRightArm, {0.12f * k, 1.35f * k, 0}, Capsule(limb, 0.6f * k, 8, 2), {0, -0.27f * k, 0}},
      {kLeftLeg, {-0.08f * k, 0.8f * k, 0}, Capsule(limb, 0.8f * k, 8, 2), {0, -0.4f * k, 0}},
      {kRightLeg, {0.08f * k, 0.8f * k, 0}, Capsule(limb, 0.8f * k, 8, 2), {0, -0.4f * k, 0}},
  };
  Mesh mesh;
  mesh.bindPoses.resize(kBoneCount);
  for (const Part& part : parts) {
    mesh.Append(part.shape, glm::translate(glm::mat4(1), part.joint + part.offset), part.bone);
    mesh.bindPoses[part.bone] = glm::translate(glm::mat4(1), -part.joint);
  }
  mesh.name = "Stickman";
  return mesh;
}

Mesh Mesh::JointedStickman(float height) {
  // Stickman's figure, part for part in the same places, with each part split where a body
  // bends: the torso at the waist (1.0), the arms at the elbows (1.06), the legs at the knees
  // (0.4). The halves overlap a little, so a bent joint shows no gap.
  const float k = height / 1.8f;
  const float limb = 0.06f * k;
  struct Part {
    JointedBone bone;
    glm::vec3 joint;
    Mesh shape;
    glm::vec3 offset;  // shape centre from the joint
  };
  const Mesh upperArm = Capsule(limb, 0.32f * k, 8, 2);
  const Mesh forearm = Capsule(limb, 0.32f * k, 8, 2);
  const Mesh thigh = Capsule(limb, 0.44f * k, 8, 2);
  const Mesh shin = Capsule(limb, 0.42f * k, 8, 2);
  const Part parts[] = {
      {kHips, {0, 0.8f * k, 0}, Capsule(0.1f * k, 0.3f * k, 12, 3), {0, 0.12f * k, 0}},
      {kSpine, {0, 1.0f * k, 0}, Capsule(0.1f * k, 0.44f * k, 12, 3), {0, 0.2f * k, 0}},
      {kJointedHead, {0, 1.4f * k, 0}, Sphere(0.2f * k, 16, 8), {0, 0.2f * k, 0}},
      {kLeftUpperArm, {-0.12f * k, 1.35f * k, 0}, upperArm, {0, -0.13f * k, 0}},
      {kLeftForearm, {-0.12f * k, 1.06f * k, 0}, forearm, {0, -0.13f * k, 0}},
      {kRightUpperArm, {0.12f * k, 1.35f * k, 0}, upperArm, {0, -0.13f * k, 0}},
      {kRightForearm, {0.12f * k, 1.06f * k, 0}, forearm, {0, -0.13f * k, 0}},
      {kLeftThigh, {-0.08f * k, 0.8f * k, 0}, thigh, {0, -0.2f * k, 0}},
      {kLeftShin, {-0.08f * k, 0.4f * k, 0}, shin, {0, -0.19f * k, 0}},
      {kRightThigh, {0.08f * k, 0.8f * k, 0}, thigh, {0, -0.2f * k, 0}},
      {kRightShin, {0.08f * k, 0.4f * k, 0}, shin, {0, -0.19f * k, 0}},
  };
  Mesh mesh;
  mesh.bindPoses.resize(kJointedBoneCount);
  for (const Part& part : parts) {
    mesh.Append(part.shape, glm::translate(glm::mat4(1), part.joint + part.offset), part.bone);
    mesh.bindPoses[part.bone] = glm::translate(glm::mat4(1), -part.joint);
  }
  mesh.name = "Jointed Stickman";
  return mesh;
}

}  // namespace sf
