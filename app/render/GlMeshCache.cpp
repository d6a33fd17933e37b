#include "app/render/GlMeshCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace stickfall {

GlMeshCache::~GlMeshCache() {
  for (auto& [mesh, gl] : _meshes) {
    glDeleteVertexArrays(1, &gl.vertexArray);
    glDeleteBuffers(1, &gl.vertexBuffer);
    glDeleteBuffers(1, &gl.indexBuffer);
  }
}

namespace {

// A closed spindle along y around `center`: a point at each end and one or two rings of `sides`
// corners between them (one ring when the part is about as long as it is wide). Every corner is
// shared by its triangles, so a part costs few vertices: the software rasteriser's time goes
// with the vertices it shades.
void AddSpindle(sf::Mesh& mesh, glm::vec3 center, float radius, float halfLength, int sides,
                bool oneRing, int bone) {
  // Parts are appended to one mesh, so the indices of this part start at the vertices already
  // there.
  const auto first = static_cast<uint32_t>(mesh.positions.size());
  // The rings sit one radius in from the ends: radius 0.1 and half length 0.4 put them at y = -0.3
  // and 0.3. A part no longer than it is wide gets 0, and so one ring at the middle.
  const float shaft = std::max(halfLength - radius, 0.0f);
  const int rings = oneRing || shaft < 0.01f ? 1 : 2;
  const auto add = [&](glm::vec3 offset, glm::vec3 normal) {
    mesh.positions.push_back(center + offset);
    mesh.normals.push_back(normal);
    mesh.boneIndices.push_back(static_cast<uint16_t>(bone));
  };
  add({0, -halfLength, 0}, {0, -1, 0});
  for (int ring = 0; ring < rings; ++ring) {
    const float y = rings == 1 ? 0.0f : (ring == 0 ? -shaft : shaft);
    for (int side = 0; side < sides; ++side) {
      const float angle = 6.2831853f * static_cast<float>(side) / static_cast<float>(sides);
      const glm::vec3 out(std::cos(angle), 0, std::sin(angle));
      add(out * radius + glm::vec3(0, y, 0), out);
    }
  }
  add({0, halfLength, 0}, {0, 1, 0});
  const uint32_t bottom = first;
  // The order is bottom point, rings, top point. With first = 0, two rings and four sides, the
  // bottom is 0, the rings are 1 to 4 and 5 to 8, and the top is 9.
  const uint32_t top = first + 1 + static_cast<uint32_t>(rings * sides);
  const auto corner = [&](int ring, int side) {
    // The remainder brings the corner after the last one back to corner 0, which closes the ring.
    return first + 1 + static_cast<uint32_t>(ring * sides + (side % sides));
  };
  const auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    // Wound so that cross(b - a, c - a) points away from the part's centre.
    const glm::vec3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
    if (glm::dot(glm::cross(pb - pa, pc - pa), (pa + pb + pc) / 3.0f - center) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  };
  for (int side = 0; side < sides; ++side) {
    triangle(bottom, corner(0, side), corner(0, side + 1));
    triangle(top, corner(rings - 1, side), corner(rings - 1, side + 1));
    if (rings == 2) {
      triangle(corner(0, side), corner(0, side + 1), corner(1, side + 1));
      triangle(corner(0, side), corner(1, side + 1), corner(1, side));
    }
  }
}

}  // namespace

// Grows one box per bone around the vertices bound to it, in the mesh's own space, then puts a
// spindle in each box. Bones without vertices get no part, but the bone numbers are kept, so they
// still match the copied bind poses.
sf::Mesh GlMeshCache::BuildLowDetail(const sf::Mesh& mesh, int level) {
  sf::Mesh low;
  low.name = mesh.name + " (detail level " + std::to_string(level) + ")";
  low.bindPoses = mesh.bindPoses;
  std::vector<sf::Bounds> parts;
  std::vector<bool> seen;
  for (size_t i = 0; i < mesh.positions.size() && i < mesh.boneIndices.size(); ++i) {
    const size_t bone = mesh.boneIndices[i];
    if (bone >= parts.size()) {
      parts.resize(bone + 1);
      seen.resize(bone + 1, false);
    }
    if (!seen[bone]) {
      // The box starts at the bone's first vertex; starting from a default box could pull the
      // origin into the part.
      parts[bone] = {mesh.positions[i], glm::vec3(0)};
      seen[bone] = true;
    } else {
      parts[bone].Encapsulate(mesh.positions[i]);
    }
  }
  for (size_t bone = 0; bone < parts.size(); ++bone) {
    if (!seen[bone]) continue;
    const glm::vec3 e = parts[bone].extents;
    // The spindle is round, so the wider of the two horizontal extents becomes its radius. Extents
    // of (0.1, 0.5, 0.08) give 0.1, which is below 0.3 * 0.5 = 0.15 and so counts as thin: four
    // sides at level 1, three and a single ring at level 2.
    const float across = std::max(e.x, e.z);
    // Thin limbs get fewer sides than the torso and head; far away, limbs are a single ring.
    const bool thin = across < 0.3f * e.y;
    const int sides = level >= 2 ? (thin ? 3 : 4) : (thin ? 4 : 6);
    AddSpindle(low, parts[bone].center, across, e.y, sides, level >= 2 && thin,
               static_cast<int>(bone));
  }
  low.RecalculateBounds();
  return low;
}

const sf::Mesh& GlMeshCache::LowDetail(const sf::Mesh& mesh, int level) {
  if (!mesh.skinned() || level <= 0) return mesh;
  level = std::min(level, 2);
  std::unique_ptr<sf::Mesh>& low = _lowDetail[level - 1][&mesh];
  if (low == nullptr) low = std::make_unique<sf::Mesh>(BuildLowDetail(mesh, level));
  return *low;
}

// The returned pointer stays good while later meshes are added, because an unordered_map does not
// move its elements when it grows.
const GlMesh* GlMeshCache::Get(const sf::Mesh& mesh) {
  if (auto found = _meshes.find(&mesh); found != _meshes.end()) {
    return found->second.indexCount > 0 ? &found->second : nullptr;
  }
  // The entry is made before the mesh is checked, so an empty mesh is remembered with indexCount 0
  // and later calls return nullptr at once. Counting after the insertion starts the serials at 1
  // and leaves 0 free for Serial's "no triangles".
  GlMesh& gl = _meshes[&mesh];
  gl.serial = static_cast<uint32_t>(_meshes.size());
  if (mesh.indices.size() < 3 || mesh.positions.empty()) return nullptr;

  struct Vertex {
    float position[3];
    float normal[3];
  };
  std::vector<Vertex> vertices(mesh.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const glm::vec3& p = mesh.positions[i];
    const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}};
  }
  // Indices left over after the last whole triangle are cut off: 8 become 6.
  std::vector<uint32_t> indices(mesh.indices.begin(), mesh.indices.end() - mesh.indices.size() % 3);
  // An index past the vertices would read outside the buffer: draw vertex 0 instead.
  for (uint32_t& index : indices) {
    if (index >= vertices.size()) index = 0;
  }
  glGenVertexArrays(1, &gl.vertexArray);
  glBindVertexArray(gl.vertexArray);
  glGenBuffers(1, &gl.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  // The instance attributes are switched on without a pointer; the renderer must set pointers for
  // 3 to 7 before it draws with this array.
  for (GLuint attribute = 3; attribute <= 7; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribDivisor(attribute, 1);
  }
  glGenBuffers(1, &gl.indexBuffer);
  // This binding is stored in the bound vertex array, so it has to come before the array is
  // unbound below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gl.indexCount = static_cast<int>(indices.size());
  return &gl;
}

}  // namespace stickfall
