#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace sf {
class Mesh;
}

namespace stickfall {

// A mesh uploaded to the GPU: its vertex array (position, normal, bone) and index count.
struct GlMesh {
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  int indexCount = 0;
};

// Meshes are uploaded the first time they are drawn and kept until the renderer goes: the
// engine's meshes are made once (at start or by a scene) and never change afterwards, so the
// engine's Mesh address names the upload.
class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // nullptr for a mesh without triangles.
  const GlMesh* Get(const sf::Mesh& mesh);
  size_t size() const { return _meshes.size(); }

 private:
  std::unordered_map<const sf::Mesh*, GlMesh> _meshes;
};

}  // namespace stickfall
