#pragma once

namespace sf {

class Scene;

// A part of the engine that takes a step of the frame: input, physics, the pointer event system,
// the front end's drawing. Systems are called in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Step 1: sample input for this frame.
  virtual void SampleInput() {}
  // Step 3, once per fixed step, after every OnPhysicsStep: advance the simulation...
  virtual void SimulatePhysics(float step) { (void)step; }
  // ...then deliver the contacts that the step started.
  virtual void DeliverPhysicsEvents() {}
  // Step 4: press, release, click and drag events.
  virtual void DeliverPointerEvents() {}
  // Step 8: draw (nothing draws headless).
  virtual void Draw() {}
  // Before a scene's objects are destroyed by a scene load.
  virtual void OnSceneUnloading(Scene& scene) { (void)scene; }
};

}  // namespace sf
