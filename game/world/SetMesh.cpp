/*
 * Assigns the skinned renderer's shared mesh to the filter on the same object; if either component
 * is absent, nothing changes.
 */
#include "game/world/SetMesh.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace stickfall {

void SetMesh::Test() {
  auto* filter = GetComponent<sf::MeshFilter>();
  auto* skinned = GetComponent<sf::SkinnedMeshRenderer>();
  if (filter == nullptr || skinned == nullptr) return;
  filter->sharedMesh = skinned->sharedMesh;
}

}  // namespace stickfall
