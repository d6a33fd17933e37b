#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/inspector/InspectorModel.h"
#include "engine/physics/PhysicsDebugLines.h"
#include "engine/physics/PhysicsRayLog.h"

struct SDL_Window;
union SDL_Event;

namespace sf {
class Engine;
}

namespace stickfall {

class PhysicsStepClock;
struct ScreenViewport;

// The designer's inspector over the game in the window, toggled with F1 (Dear ImGui on its SDL2
// and OpenGL 3 backends): the scene tree, the selected object's placement and fields edited in
// place, "Save to content", frame and physics times, allocations, the save record, the physics
// shapes and ray casts drawn over the scene, pause, one-frame step and the time scale. It never
// exists headless, and a release build's settings keep it closed.
class InspectorOverlay {
 public:
  InspectorOverlay(sf::Engine& engine, SDL_Window* window, void* glContext, bool open);
  ~InspectorOverlay();
  InspectorOverlay(const InspectorOverlay&) = delete;
  InspectorOverlay& operator=(const InspectorOverlay&) = delete;

  // False in a release build (the settings asset's buildType), where F1 does nothing.
  static bool Allowed();

  // Every window event passes here first. True when the overlay takes it: F1, and while it is
  // open, the pointer over its windows (a press there, and its drag and release wherever they
  // go), the wheel over them, and keys while it edits a text. A press that began in the game
  // stays the game's until it is released, wherever it moves.
  bool HandleEvent(const SDL_Event& event);

  // Draws the overlay over the frame the game drew. `frameSeconds` is the frame's wall time.
  void Draw(const ScreenViewport& viewport, double frameSeconds);

  bool open() const { return _open; }
  void SetOpen(bool open);
  // Pause: the frame loop stops stepping the game and only draws it; a step request runs one
  // frame of 1/60 s.
  bool paused() const { return _paused; }
  bool TakeStepRequest();

  InspectorModel& model() { return _model; }
  // Selects the object at this path of the active scene ("Canvas/Menu/Start") as soon as it
  // exists, and opens the tree down to it.
  void SelectWhenThere(std::string path) { _selectPath = std::move(path); }

 private:
  struct Rect {
    glm::vec2 min{0};
    glm::vec2 max{0};
  };
  bool Over(glm::vec2 point) const;
  void DrawSceneTab();
  void DrawTree(sf::SceneObject& object);
  void DrawSelected();
  void DrawComponent(const InspectorModel::ComponentEntry& entry, int index);
  void DrawViewsTab();
  void DrawSaveTab();
  void DrawPhysics(const ScreenViewport& viewport);

  sf::Engine& _engine;
  InspectorModel _model;
  bool _open = false;
  bool _paused = false;
  bool _stepRequested = false;
  bool _started = false;  // the physics clock is made on first opening

  // The pointer as the overlay sees it, in window coordinates.
  glm::vec2 _mouse{-1e9f};
  bool _overlayHolds = false;  // a press the overlay took, until its release
  bool _pressedThisFrame = false;
  bool _gameHolds = false;     // a press the game got, until its release
  std::vector<Rect> _windows;  // where the overlay's windows were drawn last frame

  // Views.
  static constexpr size_t kHistory = 300;  // five seconds at 60 frames a second
  std::array<float, kHistory> _frameMs{};
  std::array<float, kHistory> _physicsMs{};
  std::array<float, kHistory> _allocations{};
  size_t _historyNext = 0;
  uint64_t _lastAllocations = 0;
  uint64_t _lastBulletAllocations = 0;
  std::unique_ptr<PhysicsStepClock> _physicsClock;
  bool _drawColliders = false;
  bool _drawRays = false;
  uint32_t _layers = 0xFFFFFFFFu;
  std::unique_ptr<sf::PhysicsDebugLines> _lines;  // made on first opening
  sf::PhysicsRayLog _rays;

  std::string _selectPath;
  bool _reveal = false;  // open the tree down to the selected object once
  std::vector<std::string> _saveLines;  // what the last save did
  std::string _saveRecordProblem;
};

}  // namespace stickfall
