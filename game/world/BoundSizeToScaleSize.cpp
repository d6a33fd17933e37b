/*
 * Divides the height of the mesh's bounds by a reference height picked by type, at creation and
 * again on each call of Init.
 */
#include "game/world/BoundSizeToScaleSize.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"

namespace stickfall {

void BoundSizeToScaleSize::Init() {
  refY = _sizeType == Type::type1 ? 0.142f : 0.4328f;
  _meshfilter = GetComponent<sf::MeshFilter>();
  if (_meshfilter == nullptr || _meshfilter->sharedMesh == nullptr) {
    sf::Log::Warning("BoundSizeToScaleSize: " + gameObject().HierarchyPath() +
                     " has no mesh; scaleFactor stays " + std::to_string(scaleFactor));
    return;
  }
  // A type1 mesh 0.284 high gives 0.284 / 0.142 = 2.
  scaleFactor = _meshfilter->sharedMesh->bounds().size().y / refY;
}

}  // namespace stickfall
