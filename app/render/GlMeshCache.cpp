#include "app/render/GlMeshCache.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/render/Mesh.h"

namespace stickfall {

GlMeshCache::~GlMeshCache() {
  for (auto& [mesh, gl] : _meshes) {
    glDeleteVertexArrays(1, &gl.vertexArray);
    glDeleteBuffers(1, &gl.vertexBuffer);
    glDeleteBuffers(1, &gl.indexBuffer);
  }
}

const GlMesh* GlMeshCache::Get(const sf::Mesh& mesh) {
  if (auto found = _meshes.find(&mesh); found != _meshes.end()) {
    return found->second.indexCount > 0 ? &found->second : nullptr;
  }
  GlMesh& gl = _meshes[&mesh];
  if (mesh.indices.empty() || mesh.positions.empty()) return nullptr;

  // Interleaved: position (3), normal (3), bone (1). A mesh without normals or bones gets up
  // and bone 0, so every mesh goes through the one shader.
  struct Vertex {
    float position[3];
    float normal[3];
    float bone;
  };
  std::vector<Vertex> vertices(mesh.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const glm::vec3& p = mesh.positions[i];
    const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z},
                   i < mesh.boneIndices.size() ? static_cast<float>(mesh.boneIndices[i]) : 0.0f};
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
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, bone)));
  glGenBuffers(1, &gl.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  gl.indexCount = static_cast<int>(mesh.indices.size());
  return &gl;
}

}  // namespace stickfall
