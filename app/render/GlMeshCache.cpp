#include "app/render/GlMeshCache.h"

#include <epoxy/gl.h>

#include <algorithm>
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
      parts[bone] = {mesh.positions[i], glm::vec3(0)};
      seen[bone] = true;
    } else {
      parts[bone].Encapsulate(mesh.positions[i]);
    }
  }
  for (size_t bone = 0; bone < parts.size(); ++bone) {
    if (!seen[bone]) continue;
    const glm::vec3 e = parts[bone].extents;
    const float across = std::max(e.x, e.z);
    // Thin limbs get four sides, the thicker torso six: a few pixels wide at that distance.
    const int sides = across < 0.2f * e.y ? 4 : 6;
    const sf::Mesh shape = level >= 2             ? sf::Mesh::Box(2.0f * e)
                           : e.y > 1.3f * across ? sf::Mesh::Capsule(across, 2 * e.y, sides, 1)
                                                 : sf::Mesh::Sphere(std::max(across, e.y), 6, 3);
    low.Append(shape, glm::translate(glm::mat4(1), parts[bone].center), static_cast<int>(bone));
  }
  return low;
}

const sf::Mesh& GlMeshCache::LowDetail(const sf::Mesh& mesh, int level) {
  if (!mesh.skinned() || level <= 0) return mesh;
  level = std::min(level, 2);
  std::unique_ptr<sf::Mesh>& low = _lowDetail[level - 1][&mesh];
  if (low == nullptr) low = std::make_unique<sf::Mesh>(BuildLowDetail(mesh, level));
  return *low;
}

const GlMesh* GlMeshCache::Get(const sf::Mesh& mesh) {
  if (auto found = _meshes.find(&mesh); found != _meshes.end()) {
    return found->second.indexCount > 0 ? &found->second : nullptr;
  }
  GlMesh& gl = _meshes[&mesh];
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
  for (GLuint attribute = 3; attribute <= 7; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribDivisor(attribute, 1);
  }
  glGenBuffers(1, &gl.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gl.indexCount = static_cast<int>(indices.size());
  return &gl;
}

}  // namespace stickfall
