#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace sf {
class Mesh;
}

namespace stickfall {

// A mesh uploaded to the GPU for instanced drawing: its vertex array (position, normal; a
// matrix in locations 3 to 6 and a colour in 7 advance per instance, pointed by the renderer)
// and its index count.
struct GlMesh {
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  int indexCount = 0;
  // The order of its upload: meshes are first drawn in the scene's order, so this is the same
  // on every run, where the mesh's address is not.
  uint32_t serial = 0;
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
  // The mesh's GlMesh::serial, uploading it first if it is new; 0 for a mesh without triangles.
  uint32_t Serial(const sf::Mesh& mesh) {
    const GlMesh* gl = Get(mesh);
    return gl != nullptr ? gl->serial : 0;
  }
  size_t size() const { return _meshes.size(); }

  // Coarse stand-ins for a skinned figure seen from afar, with the same bones and bind poses so
  // the same skin matrices place them: each bone's part becomes a spindle filling the part's box,
  // six or four sided at level 1, four or three at level 2. The software rasteriser pays per
  // vertex, and a far stickman is a few pixels tall. Built on first use; level 0, and any
  // level of an unskinned mesh, is the mesh itself.
  const sf::Mesh& LowDetail(const sf::Mesh& mesh, int level);
  static sf::Mesh BuildLowDetail(const sf::Mesh& mesh, int level);

 private:
  std::unordered_map<const sf::Mesh*, GlMesh> _meshes;
  std::unordered_map<const sf::Mesh*, std::unique_ptr<sf::Mesh>> _lowDetail[2];
};

}  // namespace stickfall
