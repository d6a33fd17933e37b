#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace sf {
class Mesh;
class SkinnedMeshRenderer;
}  // namespace sf

namespace stickfall {

// Skinned figures (stickmen, ragdolls) posed and skinned on the CPU into one stream of world-space
// vertices, drawn in one call for all of them: the software rasteriser pays a fixed cost for every
// instance of an instanced call (measured: about 2 microseconds), which for hundreds of six-bone
// figures costs more than the drawing itself, while posing a hundred thousand vertices on the CPU
// takes well under a millisecond.
//
// A figure is handled in two steps, so the caller can skip the costly one: Prepare works out its
// bone matrices (posed from its animator when it is a live stickman) and its box in the world
// around its limbs as they are now; Skin writes its vertices.
class FigureSkinning {
 public:
  struct Vertex {
    glm::vec3 position;  // world
    glm::vec3 normal;    // world, not normalised
    glm::vec4 color;
  };

  FigureSkinning(size_t maxVertices, size_t maxIndices);

  void Clear();
  // The bone matrices of the renderer for this frame, and the world box around its parts placed by
  // them (a ragdoll's limbs are wherever physics put them, far from the mesh's box at rest).
  sf::Bounds Prepare(const sf::SkinnedMeshRenderer& renderer);
  // Writes `shown` (the renderer's mesh or a coarser stand-in with the same bones) placed by the
  // matrices of the last Prepare. False when the stream has no room left for it.
  bool Skin(const sf::Mesh& shown, const glm::vec4& color);

  const std::vector<Vertex>& vertices() const { return _vertices; }
  const std::vector<uint32_t>& indices() const { return _indices; }

 private:
  // Each bone's part of a mesh at rest: the box around the vertices skinned to it.
  struct PartBoxes {
    const sf::Mesh* mesh;
    std::vector<sf::Bounds> parts;
    std::vector<bool> used;
  };
  const PartBoxes& PartsOf(const sf::Mesh& mesh);
  void PoseStickman(const sf::SkinnedMeshRenderer& renderer);

  size_t _maxVertices, _maxIndices;
  std::vector<glm::mat4> _skin;  // the last Prepare's bone matrices, then the object's own
  std::vector<glm::mat3> _skinNormals;
  std::vector<Vertex> _vertices;
  std::vector<uint32_t> _indices;
  // One entry per mesh ever seen (a handful: the figures and their stand-ins), made on first use.
  std::vector<PartBoxes> _partBoxes;
};

}  // namespace stickfall
