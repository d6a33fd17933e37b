/*
 * Answers pointer rays with the physics world's ray cast, without a distance limit, and looks up
 * by name the layer mask meant for those rays.
 */
#include "engine/input/PhysicsPointerTargets.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace sf {

bool PhysicsPointerTargets::FindTarget(const Ray& ray, uint32_t layerMask, PointerHit& hit) {
  RaycastHit found;
  if (!_world.Raycast(ray.origin, ray.direction, found, PhysicsWorld::kInfinity,
                      LayerMask{layerMask})) {
    return false;
  }
  hit = PointerHit{found.gameObject, found.point, found.distance};
  // A collider hit that carries no game object counts as a miss, although `hit` has been
  // overwritten by then.
  return found.gameObject != nullptr;
}

uint32_t PhysicsPointerTargets::TargetLayers() {
  const int layer = Layers::NameToLayer(kLayerName);
  if (layer < 0) {
    Log::Error(std::string("PhysicsPointerTargets: no layer named \"") + kLayerName +
               "\" in the layer table; the pointer reaches no 3D object");
    return 0;
  }
  return LayerMask::Of(layer).value;
}

}  // namespace sf
