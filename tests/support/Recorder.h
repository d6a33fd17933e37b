#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace sf::test {

// What happened, in order: "<label>.<hook>" for every hook a Recording component received.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// A component that writes every hook it receives to the journal.
class Recording : public Component {
 public:
  // The label is taken when the component is made, so OnCreate already knows it.
  static inline std::string nextLabel = "?";
  std::string label = nextLabel;
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  // Physics steps fall on a 0.02 s grid, so most tests leave them out of the journal.
  static inline bool notePhysics = false;
  void OnPhysicsStep() override {
    if (notePhysics) Note("physics");
  }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};

// An engine with a fixed 1/60 s frame, and the journal emptied.
class EngineFixture {
 public:
  EngineFixture() {
    Journal().clear();
    Recording::notePhysics = false;
  }
  static constexpr double kFrame = 1.0 / 60.0;
  void Frames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) engine.Step(seconds);
  }
  static Recording* Record(SceneObject* object, std::string label) {
    Recording::nextLabel = std::move(label);
    return object->AddComponent<Recording>();
  }

  Engine engine;
};

}  // namespace sf::test
