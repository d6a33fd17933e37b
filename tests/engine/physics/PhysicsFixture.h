/*
 * Gives physics tests an engine with a world in it, helpers that build named objects with
 * colliders, and queries that answer in names. Object, With and Sphere set a scene up; Overlap and
 * RayName then ask the world and turn what it reports into strings that a test can compare
 * directly.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Recorder.h"

namespace sf::test {

// Writes "<label>.enter:<other object>" for every trigger contact its object hears.
class TriggerRecorder : public Component {
 public:
  std::string label;
  void OnTriggerEnter(Component& other) override {
    Journal().push_back(label + ".enter:" + other.gameObject().name);
  }
};

// An engine with a physics world, stepping exactly one physics step per frame.
class PhysicsFixture : public EngineFixture {
 public:
  PhysicsFixture() {
    engine.time.SetFixedDeltaTime(1.0 / 60.0);
    // Members are built before this body runs, so the world is whole when the engine gets it.
    engine.AddSystem(world);
  }

  SceneObject* Object(const std::string& name, glm::vec3 position, int layer = 0,
                      Transform* parent = nullptr) {
    SceneObject* object = engine.CreateObject(name, parent);
    object->layer = layer;
    // In world space, even under a parent: a child given x 3 under a root at x 3 stands at 3, not
    // 6.
    object->transform().SetPosition(position);
    return object;
  }
  template <class T>
  T* With(SceneObject* object) {
    return object->AddComponent<T>();
  }
  SphereCollider* Sphere(const std::string& name, glm::vec3 position, float radius = 0.5f,
                         int layer = 0, Transform* parent = nullptr) {
    auto* sphere = With<SphereCollider>(Object(name, position, layer, parent));
    sphere->radius = radius;
    return sphere;
  }
  std::vector<std::string> Overlap(glm::vec3 centre, float radius,
                                   LayerMask mask = LayerMask::Everything()) {
    world.OverlapSphere(centre, radius, buffer, mask);
    std::vector<std::string> names;
    // An object with two colliders in reach is named twice.
    for (Collider* collider : buffer) names.push_back(collider->gameObject().name);
    return names;
  }
  std::string RayName(glm::vec3 origin, glm::vec3 direction, float length = PhysicsWorld::kInfinity,
                      LayerMask mask = LayerMask::Everything()) {
    RaycastHit hit;
    // A miss reads as a dash, so no object should be named that.
    return world.Raycast(origin, direction, hit, length, mask) ? hit.gameObject->name : "-";
  }

  PhysicsWorld world;  // after the engine: goes first, and the components forget it
  std::vector<Collider*> buffer;
};

}  // namespace sf::test
