#pragma once

#include <cstdint>

#include "engine/input/PointerTargetFinder.h"

namespace sf {

class PhysicsWorld;

// Pointer targets are colliders: the first collider on the mask's layers along the ray (trigger
// volumes included, as the physics world's ray cast finds them), and its object.
class PhysicsPointerTargets : public PointerTargetFinder {
 public:
  static constexpr const char* kLayerName = "PointerTarget";

  explicit PhysicsPointerTargets(PhysicsWorld& world) : _world(world) {}

  bool FindTarget(const Ray& ray, uint32_t layerMask, PointerHit& hit) override;

  // The mask of the layer kept for pointer targets, for PointerEventSystem::targetLayers; 0, with
  // an error, when the layer table has no such layer.
  static uint32_t TargetLayers();

 private:
  PhysicsWorld& _world;
};

}  // namespace sf
